// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/poem_store.h"

#include <limits>
#include <stdexcept>
#include <string>

void TPoemStore::Assign(TPoemArray poems, bool hasFame, TIndexParts* parts) {
    Clear();
    if (poems.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw std::length_error("too many poems for the poem store");
    }
    try {
        FPoems = std::move(poems);
        // Loading grew the parts by doubling; what was never filled goes back before the
        // index is built beside them.
        FPoems.shrink_to_fit();
        FCount = static_cast<int32_t>(FPoems.size());
        FHasFame = hasFame;
        FIndex.Build(FPoems, FCount, parts);
    } catch (...) {
        Clear();
        throw;
    }
}

void TPoemStore::AssignMapped(TPoemArray poems, TPoemIndex index, bool hasFame,
                              std::shared_ptr<const void> keepAlive) {
    Clear();
    // Moving the buffers keeps their memory where it is: the index only needs to know the
    // array's new home.
    FPoems = std::move(poems);
    FIndex = std::move(index);
    FIndex.Repoint(FPoems);
    FCount = static_cast<int32_t>(FPoems.size());
    FHasFame = hasFame;
    FMapping = std::move(keepAlive);
}

void TPoemStore::Clear() {
    FIndex.Clear();
    FPoems.clear();
    FCount = 0;
    FHasFame = false;
    FMapping.reset();
}

TStoredPoem TPoemStore::Poem(int32_t i) const {
    if (i < 0 || i >= FCount) {
        throw std::out_of_range("poem " + std::to_string(i) + " is not in the store");
    }
    return FPoems[static_cast<size_t>(i)];
}

TStoredPoem TPoemStore::PoemOfSentence(uint32_t id) const {
    return Poem(FIndex.PoemOf(id));
}
