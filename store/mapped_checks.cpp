// Checks of a poem array and an index whose buffers were filled from a store image: the
// image may be damaged or made by hand, so every offset, length and count it holds is
// checked against the buffers before anything reads through it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/poem_array.h"
#include "store/poem_index.h"
#include "store/posting_counts.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace {

template <typename T> bool Ascending(const TPodBuffer<T>& values) {
    for (size_t i = 1; i < values.size(); ++i) {
        if (values[i] < values[i - 1]) {
            return false;
        }
    }
    return true;
}

bool Fail(std::string& why, const char* what) {
    why = what;
    return false;
}

} // namespace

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
    bool agree = true;
    if (FBucketStart.size() != buckets + 1 || FBucketStart[0] != 0 || !Ascending(FBucketStart) ||
        FBucketStart.back() != sentences || FByKey.size() != sentences) {
        agree = Fail(why, "the key table disagrees with the sentences");
    }
    for (size_t k = 0; agree && k < FByKey.size(); ++k) {
        if (FByKey[k] >= sentences) {
            agree = Fail(why, "the key table names a sentence that is not there");
        }
    }
    if (agree &&
        (FCharStart.size() != kCharCodeCount + 1 || FCharCount.size() != kCharCodeCount ||
         FCharStart[0] != 0 || !Ascending(FCharStart) || FCharStart.back() != FPostings.size())) {
        agree = Fail(why, "the character lists disagree with their table");
    }
    // Every list is read here once as a look-up would read it: it must end exactly where the
    // next one begins, with ascending numbers of sentences that exist.
    for (size_t c = 0; agree && c < kCharCodeCount; ++c) {
        const uint8_t* at = FPostings.data() + FCharStart[c];
        const uint8_t* const end = FPostings.data() + FCharStart[c + 1];
        uint64_t value = 0;
        for (uint32_t n = 0; agree && n < FCharCount[c]; ++n) {
            uint64_t delta = 0;
            for (unsigned shift = 0;; shift += 7) {
                if (at == end || shift > 28) {
                    agree = Fail(why, "a character list is cut off or malformed");
                    break;
                }
                const uint8_t b = *at++;
                delta |= uint64_t{b & 0x7Fu} << shift;
                if ((b & 0x80) == 0) {
                    break;
                }
            }
            if (agree && ((n > 0 && delta == 0) || (value += delta) >= sentences)) {
                agree = Fail(why, "a character list names sentences out of order or not there");
            }
        }
        if (agree && at != end) {
            agree = Fail(why, "a character list does not end where the next begins");
        }
    }
    // The readings' table: a few to a bucket, each naming a reading of the array.
    const size_t readings = FByReading.size();
    if (agree && readings == 0 && !FReadingBucketStart.empty()) {
        agree = Fail(why, "the readings' table disagrees with the readings");
    }
    if (agree && readings > 0) {
        const size_t readingBuckets = std::bit_ceil(std::max<size_t>(readings / 2, 1));
        if (readings > poems.ReadingCount() || FReadingBucketStart.size() != readingBuckets + 1 ||
            FReadingBucketStart[0] != 0 || !Ascending(FReadingBucketStart) ||
            FReadingBucketStart.back() != readings) {
            agree = Fail(why, "the readings' table disagrees with the readings");
        }
        for (size_t k = 0; agree && k < readings; ++k) {
            if (FByReading[k] >= readings) {
                agree = Fail(why, "the readings' table names a reading that is not there");
            }
        }
    }
    if (!agree) {
        Clear();
        return false;
    }
    FReadingCount = static_cast<uint32_t>(readings);
    MarkBuiltOver(poems);
    return true;
}
