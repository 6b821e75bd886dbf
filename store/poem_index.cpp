#include "store/poem_index.h"

#include "store/sentence_key.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

std::atomic<uint64_t> gNextStamp{1};

// Character codes: a one-byte character, or a lone last byte, is its byte value (0..0xFF);
// a two-byte character is lead * 256 + trail (0x8000 and up, since a lead is 0x80 or more).
constexpr size_t kCodeCount = 0x10000;

// 32 bits of a key's hash: a look-up checks the few sentences in its range byte for byte.
uint32_t KeyHash(std::string_view key) {
    return static_cast<uint32_t>(HashBytes(key) >> 32);
}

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

// Calls fn(number, text) for every sentence of poems 0..count-1, in store order.
template <typename Fn> void ForEachSentence(const TPoemArray& poems, size_t count, Fn fn) {
    uint32_t id = 0;
    for (size_t i = 0; i < count; ++i) {
        for (std::string_view text : poems[i].Sentences) {
            fn(id++, text);
        }
    }
}

} // namespace

void TPoemIndex::Clear() {
    FPoems = nullptr;
    FCount = 0;
    FBuilt = false;
    FStamp = gNextStamp++;
    FFirstSentence.clear();
    FFirstSentence.shrink_to_fit();
    FPoemOf.clear();
    FPoemOf.shrink_to_fit();
    FKeyHash.clear();
    FKeyHash.shrink_to_fit();
    FByKey.clear();
    FByKey.shrink_to_fit();
    FCharStart.clear();
    FCharStart.shrink_to_fit();
    FPostings.clear();
    FPostings.shrink_to_fit();
}

void TPoemIndex::Build(const TPoemArray& poems, int count) {
    Clear();
    FPoems = &poems;
    FCount = count;
    const size_t poemCount = std::min(poems.size(), static_cast<size_t>(std::max(count, 0)));

    FFirstSentence.resize(poemCount + 1);
    size_t total = 0;
    for (size_t i = 0; i < poemCount; ++i) {
        FFirstSentence[i] = static_cast<uint32_t>(total);
        total += poems[i].Sentences.size();
        if (total >= std::numeric_limits<uint32_t>::max()) {
            throw std::length_error("too many sentences in the poem store");
        }
    }
    FFirstSentence[poemCount] = static_cast<uint32_t>(total);
    FPoemOf.resize(total);
    for (size_t i = 0; i < poemCount; ++i) {
        std::fill(FPoemOf.begin() + FFirstSentence[i], FPoemOf.begin() + FFirstSentence[i + 1],
                  static_cast<uint32_t>(i));
    }

    // Sentences by key: sort (hash << 32 | number) once, then keep hashes and numbers apart,
    // so that a look-up bisects one contiguous array of hashes.
    {
        std::vector<uint64_t> keyed(total);
        std::string key;
        ForEachSentence(poems, poemCount, [&](uint32_t id, std::string_view text) {
            key.clear();
            AppendSentenceKey(text, key);
            keyed[id] = uint64_t{KeyHash(key)} << 32 | id;
        });
        std::sort(keyed.begin(), keyed.end());
        FKeyHash.resize(total);
        FByKey.resize(total);
        for (size_t k = 0; k < total; ++k) {
            FKeyHash[k] = static_cast<uint32_t>(keyed[k] >> 32);
            FByKey[k] = static_cast<uint32_t>(keyed[k]);
        }
    }

    // Postings per character: count, then fill; numbers come out ascending.
    FCharStart.assign(kCodeCount + 1, 0);
    ForEachSentence(poems, poemCount, [&](uint32_t, std::string_view text) {
        ForEachDistinctChar(text, [&](uint32_t code) { ++FCharStart[code + 1]; });
    });
    for (size_t c = 0; c < kCodeCount; ++c) {
        FCharStart[c + 1] += FCharStart[c];
    }
    FPostings.resize(FCharStart[kCodeCount]);
    std::vector<uint32_t> cursor(FCharStart.begin(), FCharStart.end() - 1);
    ForEachSentence(poems, poemCount, [&](uint32_t id, std::string_view text) {
        ForEachDistinctChar(text, [&](uint32_t code) { FPostings[cursor[code]++] = id; });
    });
    FBuilt = true;
}

bool TPoemIndex::Covers(const TPoemArray& poems, int count) const {
    return FBuilt && FPoems == &poems && FCount == count &&
           FFirstSentence.size() ==
               std::min(poems.size(), static_cast<size_t>(std::max(count, 0))) + 1;
}

void TPoemIndex::CheckId(uint32_t id) const {
    if (id >= FPoemOf.size()) {
        throw std::out_of_range("sentence " + std::to_string(id) + " is not in the index");
    }
}

int TPoemIndex::PoemOf(uint32_t id) const {
    CheckId(id);
    return static_cast<int>(FPoemOf[id]);
}

int TPoemIndex::SentenceIndexOf(uint32_t id) const {
    CheckId(id);
    return static_cast<int>(id - FFirstSentence[FPoemOf[id]]);
}

std::string_view TPoemIndex::SentenceText(uint32_t id) const {
    CheckId(id);
    return TextOf(id);
}

std::string_view TPoemIndex::TextOf(uint32_t id) const {
    const uint32_t poem = FPoemOf[id];
    return (*FPoems)[poem].Sentences[id - FFirstSentence[poem]];
}

std::pair<size_t, size_t> TPoemIndex::HashRange(uint32_t hash) const {
    const auto range = std::equal_range(FKeyHash.begin(), FKeyHash.end(), hash);
    return {static_cast<size_t>(range.first - FKeyHash.begin()),
            static_cast<size_t>(range.second - FKeyHash.begin())};
}

int TPoemIndex::FindPoem(std::string_view sentence) const {
    if (!FBuilt) {
        return -1;
    }
    // Byte-equal texts have equal keys; within one hash the numbers ascend, so the first
    // byte-equal one is the first in store order.
    const auto [first, last] = HashRange(KeyHash(SentenceKey(sentence)));
    for (size_t k = first; k < last; ++k) {
        if (TextOf(FByKey[k]) == sentence) {
            return static_cast<int>(FPoemOf[FByKey[k]]);
        }
    }
    return -1;
}

std::vector<uint32_t> TPoemIndex::SentencesWithKey(std::string_view key) const {
    std::vector<uint32_t> ids;
    if (!FBuilt) {
        return ids;
    }
    const auto [first, last] = HashRange(KeyHash(key));
    for (size_t k = first; k < last; ++k) {
        if (SentenceKey(TextOf(FByKey[k])) == key) {
            ids.push_back(FByKey[k]);
        }
    }
    return ids;
}

std::span<const uint32_t> TPoemIndex::SentencesWithChar(std::string_view ch) const {
    if (!FBuilt || ch.empty() || CharLengthAt(ch, 0) != ch.size()) {
        return {};
    }
    const uint32_t code = CharCode(ch, 0, ch.size());
    return std::span<const uint32_t>(FPostings.data() + FCharStart[code],
                                     FCharStart[code + 1] - FCharStart[code]);
}
