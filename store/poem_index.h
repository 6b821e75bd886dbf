// An index over the poem store, built once per load, so that a turn does not scan the store.
// Sentences are numbered in store order (poem 0 first, and within a poem in the order of its
// Sentences); every answer equals that of a scan over records 0..count-1 in that order.
// The index reads the sentence texts from the store it was built over: rebuild it whenever
// the store changes.
#pragma once

#include "store/poem_record.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class TPoemIndex {
  public:
    void Build(const TPoemArray& poems, int count);
    void Clear();

    // True when the index was built over exactly this store and count.
    bool Covers(const TPoemArray& poems, int count) const;
    // Changes with every Build and Clear, across all indexes.
    uint64_t Stamp() const { return FStamp; }

    // Index of the first poem whose sentences hold the sentence byte for byte, or -1.
    int FindPoem(std::string_view sentence) const;

    uint32_t SentenceCount() const { return static_cast<uint32_t>(FPoemOf.size()); }
    // By sentence number; std::out_of_range for a number at or past SentenceCount().
    int PoemOf(uint32_t id) const;
    int SentenceIndexOf(uint32_t id) const;
    std::string_view SentenceText(uint32_t id) const;

    // Sentences (ascending numbers) whose folded key (store/sentence_key.h) equals key.
    std::vector<uint32_t> SentencesWithKey(std::string_view key) const;
    // Sentences (ascending numbers) that hold the character ch (one character: one byte
    // below 0x80, or two bytes) at a character boundary. Empty for anything else.
    std::span<const uint32_t> SentencesWithChar(std::string_view ch) const;

  private:
    void CheckId(uint32_t id) const;
    std::string_view TextOf(uint32_t id) const; // unchecked

    // [first, last) of FByKey whose key hash equals hash.
    std::pair<size_t, size_t> HashRange(uint32_t hash) const;

    const TPoemArray* FPoems = nullptr;
    int FCount = 0;
    bool FBuilt = false;
    uint64_t FStamp = 0;

    std::vector<uint32_t> FFirstSentence; // per poem, number of its first sentence
    std::vector<uint32_t> FPoemOf;        // per sentence, its poem
    std::vector<uint32_t> FKeyHash;       // hashes of the keys, ascending
    std::vector<uint32_t> FByKey;         // sentence numbers in the same order (by hash, number)
    std::vector<uint32_t> FCharStart;     // per character code, start in FPostings (+1 end)
    std::vector<uint32_t> FPostings;      // sentence numbers per character, ascending
};
