// The poem store's one owner: the poems, their count and the index over their sentences.
// The only way to change the poems replaces them all and rebuilds the index, so that the
// three never fall out of step.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/poem_array.h"
#include "store/poem_index.h"

#include <cstdint>
#include <memory>

class TPoemStore {
  public:
    TPoemStore() = default;
    // The index points into the poems: a copy would point into the wrong store.
    TPoemStore(const TPoemStore&) = delete;
    TPoemStore& operator=(const TPoemStore&) = delete;

    // Replaces every poem and rebuilds the index. hasFame: the source gave each poem a fame
    // value. parts: what a TIndexPrework worked out for these poems' sentences, or null. On a
    // failure (out of memory) the store is left empty.
    void Assign(TPoemArray poems, bool hasFame = false, TIndexParts* parts = nullptr);
    // Takes poems and the index already built or adopted over them (a store image's, or one
    // built on a loading thread); keepAlive holds the memory their buffers view, if any.
    void AssignMapped(TPoemArray poems, TPoemIndex index, bool hasFame,
                      std::shared_ptr<const void> keepAlive);
    void Clear();
    // True when the poems and index view a mapped store image.
    bool IsMapped() const { return FMapping != nullptr; }

    const TPoemArray& Poems() const { return FPoems; }
    // A reference, so that the window can show it under its own name.
    const int32_t& Count() const { return FCount; }
    const TPoemIndex& Index() const { return FIndex; }
    // True when the loaded source had a fame column; without one every poem is equally known.
    bool HasFame() const { return FHasFame; }

    // Bounds-checked: std::out_of_range for a number outside the store.
    TStoredPoem Poem(int32_t i) const;
    TStoredPoem PoemOfSentence(uint32_t id) const;

  private:
    TPoemArray FPoems;
    int32_t FCount = 0;
    TPoemIndex FIndex;
    bool FHasFame = false;
    std::shared_ptr<const void> FMapping; // what the buffers view, if they view one
};
