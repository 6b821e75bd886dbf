// An index over the poem store, built once per load, so that a turn does not scan the store.
#pragma once

#include "store/poem_record.h"

#include <string_view>

class TPoemIndex {
public:
    void Build(const TPoemArray& poems, int count);
    void Clear();
    // Index of the first poem whose sentences hold the sentence byte for byte, or -1.
    int FindPoem(std::string_view sentence) const;

private:
    const TPoemArray* FPoems = nullptr;
    int FCount = 0;
};
