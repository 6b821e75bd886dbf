// The byte layout of a store image (store/store_image.h): where each header field lies and
// little-endian reading and writing of its integers.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/sentence_key.h"

#include <cstddef>
#include <cstdint>

namespace store_image {

enum THeaderAt : size_t {
    kMagicAt = 0,
    kVersionAt = 8,
    kHeaderSizeAt = 12,
    kSectionsAt = 16,
    kFlagsAt = 20,
    kFileSizeAt = 24,
    kKeyHashAt = 32,
    kSourceSizeAt = 40,
    kSourceMtimeAt = 48,
    kSourceCounterAt = 56,
    kSourceHeadAt = 64,
    kSourceTailAt = 72,
    kChecksumAt = 120,
};
enum TSectionAt : size_t {
    kPartAt = 0,
    kNumberAt = 4,
    kElementSizeAt = 8,
    kOffsetAt = 16,
    kCountAt = 24,
};
enum TPart : uint32_t { kPoemArrayPart = 0, kIndexPart = 1 };
inline constexpr uint32_t kHasFameFlag = 1;

// The hash the index files keys by, of a fixed text: an image written by a program that
// hashes otherwise is refused.
inline uint64_t KeyHashCheck() {
    return HashSentenceKey("FHLSTORE key check: Abc\xc3\xf7\xd4\xc2");
}

inline uint32_t GetU32(const unsigned char* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}
inline uint64_t GetU64(const unsigned char* at) {
    return uint64_t{GetU32(at)} | uint64_t{GetU32(at + 4)} << 32;
}
inline void PutU32(unsigned char* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}
inline void PutU64(unsigned char* at, uint64_t v) {
    PutU32(at, static_cast<uint32_t>(v));
    PutU32(at + 4, static_cast<uint32_t>(v >> 32));
}

} // namespace store_image
