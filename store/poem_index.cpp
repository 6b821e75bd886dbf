#include "store/poem_index.h"

void TPoemIndex::Build(const TPoemArray& poems, int count) {
    FPoems = &poems;
    FCount = count;
}

void TPoemIndex::Clear() {
    FPoems = nullptr;
    FCount = 0;
}

int TPoemIndex::FindPoem(std::string_view sentence) const {
    if (FPoems == nullptr) {
        return -1;
    }
    for (int i = 0; i < FCount; ++i) {
        for (const auto& s : (*FPoems)[static_cast<size_t>(i)].Sentences) {
            if (s == sentence) {
                return i;
            }
        }
    }
    return -1;
}
