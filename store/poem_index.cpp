#include "store/poem_index.h"

#include "store/sentence_key.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

std::atomic<uint64_t> gNextStamp{1};

// Character codes: a one-byte character, or a lone last byte, is its byte value (0..0xFF);
// a two-byte character is lead * 256 + trail (0x8000 and up, since a lead is 0x80 or more).
constexpr size_t kCodeCount = 0x10000;

uint32_t CharCode(std::string_view text, size_t pos, size_t len) {
    const auto b = static_cast<unsigned char>(text[pos]);
    return len == 1 ? b : (uint32_t{b} << 8 | static_cast<unsigned char>(text[pos + 1]));
}

// Calls fn(code) once for every distinct character of the text.
template <typename Fn> void ForEachDistinctChar(std::string_view text, Fn fn) {
    uint32_t codes[16];
    std::vector<uint32_t> many; // only for texts longer than any sentence
    size_t n = 0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t len = CharLengthAt(text, pos);
        const uint32_t code = CharCode(text, pos, len);
        pos += len;
        if (n < 16) {
            codes[n++] = code;
        } else {
            many.push_back(code);
        }
    }
    if (many.empty()) {
        std::sort(codes, codes + n);
        for (size_t k = 0; k < n; ++k) {
            if (k == 0 || codes[k] != codes[k - 1]) {
                fn(codes[k]);
            }
        }
        return;
    }
    many.insert(many.end(), codes, codes + n);
    std::sort(many.begin(), many.end());
    many.erase(std::unique(many.begin(), many.end()), many.end());
    for (uint32_t code : many) {
        fn(code);
    }
}

size_t VarintSize(uint32_t v) {
    size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

uint8_t* PutVarint(uint8_t* at, uint32_t v) {
    while (v >= 0x80) {
        *at++ = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
    }
    *at++ = static_cast<uint8_t>(v);
    return at;
}

} // namespace

void TPoemIndex::Clear() {
    FPoems = nullptr;
    FCount = 0;
    FPoemCount = 0;
    FSentenceCount = 0;
    FBuilt = false;
    FStamp = gNextStamp++;
    FBucketStart.clear();
    FByKey.clear();
    FCharStart.clear();
    FCharCount.clear();
    FPostings.clear();
}

void TPoemIndex::Build(const TPoemArray& poems, int count) {
    Clear();
    FPoems = &poems;
    FCount = count;
    FPoemCount = std::min(poems.size(), static_cast<size_t>(std::max(count, 0)));
    FSentenceCount = poems.FirstSentence(FPoemCount);
    BuildKeyTable();
    BuildPostings();
    FBuilt = true;
}

void TPoemIndex::BuildKeyTable() {
    // Two to four sentences to a bucket; counted, then filled in number order, so that each
    // bucket's numbers ascend without sorting.
    const size_t buckets = std::bit_ceil(std::max<size_t>(FSentenceCount / 4, 1));
    FBucketStart.resize(buckets + 1);
    std::string key;
    const auto bucketOf = [&](uint32_t id) {
        key.clear();
        AppendSentenceKey(TextOf(id), key);
        return BucketOf(key);
    };
    for (uint32_t id = 0; id < FSentenceCount; ++id) {
        ++FBucketStart[bucketOf(id) + 1];
    }
    for (size_t b = 0; b < buckets; ++b) {
        FBucketStart[b + 1] += FBucketStart[b];
    }
    FByKey.resize(FSentenceCount);
    // Each bucket's start, moved on as it fills; afterwards every start has reached the next
    // bucket's, so one shift gives the starts back.
    for (uint32_t id = 0; id < FSentenceCount; ++id) {
        FByKey[FBucketStart[bucketOf(id)]++] = id;
    }
    for (size_t b = buckets; b > 0; --b) {
        FBucketStart[b] = FBucketStart[b - 1];
    }
    FBucketStart[0] = 0;
}

void TPoemIndex::BuildPostings() {
    // Two passes: the bytes each character's list needs, then the lists themselves.
    FCharStart.resize(kCodeCount + 1);
    FCharCount.resize(kCodeCount);
    TPodBuffer<uint32_t> last;
    last.resize(kCodeCount);
    uint64_t total = 0;
    for (uint32_t id = 0; id < FSentenceCount; ++id) {
        ForEachDistinctChar(TextOf(id), [&](uint32_t code) {
            const size_t bytes = VarintSize(id - last[code]);
            FCharStart[code + 1] += static_cast<uint32_t>(bytes);
            total += bytes;
            ++FCharCount[code];
            last[code] = id;
        });
        if (total > std::numeric_limits<uint32_t>::max()) {
            throw std::length_error("too many sentences for the poem index");
        }
    }
    for (size_t c = 0; c < kCodeCount; ++c) {
        FCharStart[c + 1] += FCharStart[c];
    }
    FPostings.resize(FCharStart[kCodeCount]);
    TPodBuffer<uint32_t> cursor;
    cursor.append(FCharStart.data(), kCodeCount);
    last.resize(0);
    last.resize(kCodeCount);
    for (uint32_t id = 0; id < FSentenceCount; ++id) {
        ForEachDistinctChar(TextOf(id), [&](uint32_t code) {
            uint8_t* at = FPostings.data() + cursor[code];
            cursor[code] = static_cast<uint32_t>(PutVarint(at, id - last[code]) - FPostings.data());
            last[code] = id;
        });
    }
}

bool TPoemIndex::Covers(const TPoemArray& poems, int count) const {
    return FBuilt && FPoems == &poems && FCount == count &&
           FPoemCount == std::min(poems.size(), static_cast<size_t>(std::max(count, 0)));
}

void TPoemIndex::CheckId(uint32_t id) const {
    if (id >= FSentenceCount) {
        throw std::out_of_range("sentence " + std::to_string(id) + " is not in the index");
    }
}

int TPoemIndex::PoemOf(uint32_t id) const {
    CheckId(id);
    return static_cast<int>(FPoems->PoemOfSentence(id));
}

int TPoemIndex::SentenceIndexOf(uint32_t id) const {
    CheckId(id);
    return static_cast<int>(id - FPoems->FirstSentence(FPoems->PoemOfSentence(id)));
}

std::string_view TPoemIndex::SentenceText(uint32_t id) const {
    CheckId(id);
    return TextOf(id);
}

std::string_view TPoemIndex::TextOf(uint32_t id) const {
    return FPoems->SentenceText(id);
}

size_t TPoemIndex::BucketOf(std::string_view key) const {
    // The top bits of the hash, scaled to the number of buckets.
    const uint64_t hash = HashBytes(key) >> 32;
    return static_cast<size_t>((hash * (FBucketStart.size() - 1)) >> 32);
}

int TPoemIndex::FindPoem(std::string_view sentence) const {
    if (!FBuilt) {
        return -1;
    }
    // Byte-equal texts have equal keys, so they share a bucket, where numbers ascend: the
    // first byte-equal one is the first in store order.
    const size_t b = BucketOf(SentenceKey(sentence));
    for (uint32_t k = FBucketStart[b]; k < FBucketStart[b + 1]; ++k) {
        if (TextOf(FByKey[k]) == sentence) {
            return static_cast<int>(FPoems->PoemOfSentence(FByKey[k]));
        }
    }
    return -1;
}

std::vector<uint32_t> TPoemIndex::SentencesWithKey(std::string_view key) const {
    std::vector<uint32_t> ids;
    if (!FBuilt) {
        return ids;
    }
    const size_t b = BucketOf(key);
    std::string other;
    for (uint32_t k = FBucketStart[b]; k < FBucketStart[b + 1]; ++k) {
        other.clear();
        AppendSentenceKey(TextOf(FByKey[k]), other);
        if (other == key) {
            ids.push_back(FByKey[k]);
        }
    }
    return ids;
}

TPostingList TPoemIndex::SentencesWithChar(std::string_view ch) const {
    if (!FBuilt || ch.empty() || CharLengthAt(ch, 0) != ch.size()) {
        return {};
    }
    const uint32_t code = CharCode(ch, 0, ch.size());
    return TPostingList(FPostings.data() + FCharStart[code], FCharCount[code]);
}

size_t TPoemIndex::KeyTableBytes() const {
    return (FBucketStart.size() + FByKey.size()) * sizeof(uint32_t);
}

size_t TPoemIndex::PostingBytes() const {
    return FPostings.size() + (FCharStart.size() + FCharCount.size()) * sizeof(uint32_t);
}
