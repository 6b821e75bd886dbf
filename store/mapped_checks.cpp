// Checks of a poem array and an index whose buffers were filled from a store image: the
// image may be damaged or made by hand, so every offset, length and count it holds is
// checked against the buffers before anything reads through it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/check_beside.h"
#include "store/poem_array.h"
#include "store/poem_index.h"
#include "store/posting_check.h"
#include "store/posting_counts.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace {

// Both read every value without a branch on it, so that the compiler can take many at once.
template <typename T> bool Ascending(const TPodBuffer<T>& values) {
    const T* const v = values.data();
    bool descends = false;
    for (size_t i = 1; i < values.size(); ++i) {
        descends |= v[i] < v[i - 1];
    }
    return !descends;
}

bool AllBelow(const TPodBuffer<uint32_t>& values, uint32_t limit) {
    uint32_t most = 0;
    for (const uint32_t v : values) {
        most = std::max(most, v);
    }
    return values.empty() || most < limit;
}

bool Fail(std::string& why, const char* what) {
    why = what;
    return false;
}

// What one pass over a list's bytes gathers: the bytes that end a number, the sum of the
// 7-bit groups by their place in their number (the sum of the numbers is then the last
// sentence of the list), and whether a byte broke a rule of its own.
struct TListBytes {
    uint64_t Ends = 0;
    uint64_t Groups[5] = {};
    bool Bad = false;
};

// Bytes [at, end) of a list that begins at first, with run the number of bytes just before
// at that do not end a number.
void ScanListBytes(const uint8_t* first, const uint8_t* at, const uint8_t* end, unsigned run,
                   TListBytes& sums) {
    for (; at < end; ++at) {
        const uint8_t b = *at;
        sums.Bad |= b == 0 && at != first; // a zero other than a whole first number
        if ((b & 0x80) != 0) {
            if (run == 4) {
                sums.Bad = true; // a sixth byte
                return;
            }
            sums.Groups[run++] += b & 0x7Fu;
        } else {
            sums.Groups[run] += b;
            ++sums.Ends;
            run = 0;
        }
    }
}

#if defined(__SSE2__) && defined(__x86_64__)
// Sixteen bytes at a time from at (at least four bytes after the list's first) while sixteen
// are left; gives where it stopped.
const uint8_t* ScanListBlocks(const uint8_t* at, const uint8_t* end, TListBytes& sums) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low7 = _mm_set1_epi8(0x7F);
    const __m128i one = _mm_set1_epi8(1);
    __m128i groups[5] = {zero, zero, zero, zero, zero};
    __m128i ends = zero;
    __m128i bad = zero;
    const auto load = [](const uint8_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    for (; end - at >= 16; at += 16) {
        const __m128i v = load(at);
        const __m128i more = _mm_cmplt_epi8(v, zero); // the high bit: not the last byte
        // placeN: the N bytes before do not end a number, so this is group N or later.
        const __m128i place1 = _mm_cmplt_epi8(load(at - 1), zero);
        const __m128i place2 = _mm_and_si128(place1, _mm_cmplt_epi8(load(at - 2), zero));
        const __m128i place3 = _mm_and_si128(place2, _mm_cmplt_epi8(load(at - 3), zero));
        const __m128i place4 = _mm_and_si128(place3, _mm_cmplt_epi8(load(at - 4), zero));
        const __m128i low = _mm_and_si128(v, low7);
        groups[0] = _mm_add_epi64(groups[0], _mm_sad_epu8(_mm_andnot_si128(place1, low), zero));
        groups[1] = _mm_add_epi64(
            groups[1], _mm_sad_epu8(_mm_andnot_si128(place2, _mm_and_si128(low, place1)), zero));
        groups[2] = _mm_add_epi64(
            groups[2], _mm_sad_epu8(_mm_andnot_si128(place3, _mm_and_si128(low, place2)), zero));
        groups[3] = _mm_add_epi64(
            groups[3], _mm_sad_epu8(_mm_andnot_si128(place4, _mm_and_si128(low, place3)), zero));
        groups[4] = _mm_add_epi64(groups[4], _mm_sad_epu8(_mm_and_si128(low, place4), zero));
        ends = _mm_add_epi64(ends, _mm_sad_epu8(_mm_andnot_si128(more, one), zero));
        bad = _mm_or_si128(bad, _mm_or_si128(_mm_and_si128(more, place4), _mm_cmpeq_epi8(v, zero)));
    }
    const auto total = [](__m128i v) {
        return static_cast<uint64_t>(_mm_cvtsi128_si64(v)) +
               static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)));
    };
    for (size_t k = 0; k < 5; ++k) {
        sums.Groups[k] += total(groups[k]);
    }
    sums.Ends += total(ends);
    sums.Bad |= _mm_movemask_epi8(bad) != 0;
    return at;
}
#endif

} // namespace

bool PostingListAgrees(const uint8_t* at, const uint8_t* end, uint32_t count, uint32_t sentences) {
    if (count == 0 || at == end) {
        return count == 0 && at == end;
    }
    if ((end[-1] & 0x80) != 0) {
        return false; // the last number runs on past the list
    }
    TListBytes sums;
    const uint8_t* const first = at;
    const uint8_t* head = end - at > 4 ? at + 4 : end;
    ScanListBytes(first, at, head, 0, sums);
    at = head;
#if defined(__SSE2__) && defined(__x86_64__)
    at = ScanListBlocks(at, end, sums);
#endif
    if (at < end && !sums.Bad) {
        unsigned run = 0;
        while (run < 4 && at - run > first && (at[-1 - static_cast<ptrdiff_t>(run)] & 0x80) != 0) {
            ++run;
        }
        ScanListBytes(first, at, end, run, sums);
    }
    if (sums.Bad || sums.Ends != count) {
        return false;
    }
    // The last number is the sum of all; a group too large to shift is too large anyway.
    uint64_t last = 0;
    for (unsigned k = 0; k < 5; ++k) {
        if (sums.Groups[k] > (uint64_t{std::numeric_limits<uint32_t>::max()} >> (7 * k))) {
            return false;
        }
        last += sums.Groups[k] << (7 * k);
    }
    return last < sentences;
}

bool TPoemArray::MappedPartsAgree(std::string& why) const {
    const size_t poems = FFame.size();
    const size_t text = FText.size();
    if (poems > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ||
        FFields.size() / kFields != poems || FFields.size() % kFields != 0 ||
        FFirstSentence.size() != poems + 1) {
        return Fail(why, "the poem tables disagree in length");
    }
    if (text > kMostText || FSentences.size() >= std::numeric_limits<uint32_t>::max()) {
        return Fail(why, "the poem store is larger than a store can be");
    }
    if (FFirstSentence[0] != 0 || !Ascending(FFirstSentence) ||
        FFirstSentence.back() != FSentences.size()) {
        return Fail(why, "the first sentences of the poems disagree with the sentences");
    }
    for (size_t i = 0; i < poems; ++i) {
        const uint32_t* at = FFields.data() + i * kFields;
        for (size_t k = 0; k + 1 < kFields; ++k) {
            if (at[k] > at[k + 1]) {
                return Fail(why, "a poem's fields overlap");
            }
        }
        if (at[kFields - 1] > text) {
            return Fail(why, "a poem's fields lie outside the text");
        }
    }
    for (const uint32_t entry : FSentences) {
        const size_t offset = entry & TSentenceView::kOffsetMask;
        size_t end = 0;
        switch (entry & ~TSentenceView::kOffsetMask) {
        case TSentenceView::kFive:
            end = offset + 10;
            break;
        case TSentenceView::kSeven:
            end = offset + 14;
            break;
        case TSentenceView::kOther:
            if (offset >= text) {
                return Fail(why, "a sentence lies outside the text");
            }
            end = offset + 1 + static_cast<unsigned char>(FText[offset]);
            break;
        default:
            return Fail(why, "a sentence is of no known kind");
        }
        if (end > text) {
            return Fail(why, "a sentence lies outside the text");
        }
    }
    // Readings: whole sentences of five or seven characters inside the text, each naming a
    // sentence that is there, in ascending order.
    if (FReadings.size() != FReadingSentence.size() || !Ascending(FReadingSentence) ||
        (!FReadingSentence.empty() && FReadingSentence.back() >= FSentences.size())) {
        return Fail(why, "the readings disagree with the sentences");
    }
    for (const uint32_t entry : FReadings) {
        const size_t offset = entry & TSentenceView::kOffsetMask;
        const uint32_t kind = entry & ~TSentenceView::kOffsetMask;
        if ((kind != TSentenceView::kFive && kind != TSentenceView::kSeven) ||
            offset + (kind == TSentenceView::kFive ? 10 : 14) > text) {
            return Fail(why, "a reading lies outside the text");
        }
    }
    return true;
}

bool TPoemIndex::AdoptMappedParts(const TPoemArray& poems, std::string& why) {
    const uint32_t sentences = poems.SentenceCount();
    const size_t buckets = std::bit_ceil(std::max<size_t>(sentences / 4, 1));
    // The character lists' table first: the lists are read through it.
    if (FCharStart.size() != kCharCodeCount + 1 || FCharCount.size() != kCharCodeCount ||
        FCharStart[0] != 0 || !Ascending(FCharStart) || FCharStart.back() != FPostings.size()) {
        Clear();
        return Fail(why, "the character lists disagree with their table");
    }
    // Every list must end exactly where the next one begins, with ascending numbers of
    // sentences that exist; the lists are read beside the key table.
    TCheckBeside lists(
        [this, sentences] {
            bool agree = true;
            for (size_t c = 0; agree && c < kCharCodeCount; ++c) {
                agree = PostingListAgrees(FPostings.data() + FCharStart[c],
                                          FPostings.data() + FCharStart[c + 1], FCharCount[c],
                                          sentences);
            }
            return agree;
        },
        FPostings.size() > (size_t{1} << 20));
    const char* disagrees = nullptr;
    if (FBucketStart.size() != buckets + 1 || FBucketStart[0] != 0 || !Ascending(FBucketStart) ||
        FBucketStart.back() != sentences || FByKey.size() != sentences) {
        disagrees = "the key table disagrees with the sentences";
    } else if (!AllBelow(FByKey, sentences)) {
        disagrees = "the key table names a sentence that is not there";
    }
    // The readings' table: a few to a bucket, each naming a reading of the array.
    const size_t readings = FByReading.size();
    if (disagrees == nullptr && readings == 0 && !FReadingBucketStart.empty()) {
        disagrees = "the readings' table disagrees with the readings";
    }
    if (disagrees == nullptr && readings > 0) {
        const size_t readingBuckets = std::bit_ceil(std::max<size_t>(readings / 2, 1));
        if (readings > poems.ReadingCount() || FReadingBucketStart.size() != readingBuckets + 1 ||
            FReadingBucketStart[0] != 0 || !Ascending(FReadingBucketStart) ||
            FReadingBucketStart.back() != readings) {
            disagrees = "the readings' table disagrees with the readings";
        } else if (!AllBelow(FByReading, static_cast<uint32_t>(readings))) {
            disagrees = "the readings' table names a reading that is not there";
        }
    }
    const bool listsAgree = lists.Wait();
    if (disagrees == nullptr && !listsAgree) {
        disagrees = "a character list is cut off, malformed or names sentences out of order or "
                    "not there";
    }
    if (disagrees != nullptr) {
        Clear();
        return Fail(why, disagrees);
    }
    FReadingCount = static_cast<uint32_t>(readings);
    MarkBuiltOver(poems);
    return true;
}
