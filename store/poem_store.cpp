#include "store/poem_store.h"

#include <limits>
#include <stdexcept>
#include <string>

void TPoemStore::Assign(TPoemArray poems, bool hasFame) {
    Clear();
    if (poems.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw std::length_error("too many poems for the poem store");
    }
    try {
        FPoems = std::move(poems);
        FCount = static_cast<int32_t>(FPoems.size());
        FHasFame = hasFame;
        FIndex.Build(FPoems, FCount);
    } catch (...) {
        Clear();
        throw;
    }
}

void TPoemStore::Clear() {
    FIndex.Clear();
    FPoems.clear();
    FPoems.shrink_to_fit();
    FCount = 0;
    FHasFame = false;
}

const TPoemRecord& TPoemStore::Poem(int32_t i) const {
    if (i < 0 || i >= FCount) {
        throw std::out_of_range("poem " + std::to_string(i) + " is not in the store");
    }
    return FPoems[static_cast<size_t>(i)];
}

const TPoemRecord& TPoemStore::PoemOfSentence(uint32_t id) const {
    return Poem(FIndex.PoemOf(id));
}
