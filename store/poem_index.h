// An index over the poem store, built once per load, so that a turn does not scan the store.
// Sentences are numbered as the store numbers them (poem 0 first, and within a poem in the
// order of its Sentences); every answer equals that of a scan over records 0..count-1 in
// that order. The index reads the sentence texts from the store it was built over: rebuild
// it whenever the store changes. The store's readings have keys of their own, each leading
// to the number of the sentence it is a form of; the other look-ups see main sentences only.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/cursor_iterator.h"
#include "store/pod_buffer.h"
#include "store/poem_array.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TIndexParts;
struct TPostingCounts;

// Ascending sentence numbers, kept as the differences between neighbours in a variable
// number of bytes (seven bits each, the high bit set on all but the last), read one by one.
class TPostingList {
  private:
    // Stands on one number: the bytes of the next difference and how many numbers are left.
    struct TCursor {
        const uint8_t* At = nullptr;
        uint32_t Left = 0;
        uint32_t Value = 0;

        TCursor() = default;
        TCursor(const uint8_t* at, uint32_t left) : At(at), Left(left) { ReadDelta(); }
        uint32_t Read() const { return Value; }
        void Next() {
            --Left;
            ReadDelta();
        }
        bool operator==(const TCursor& other) const { return Left == other.Left; }
        void ReadDelta() {
            if (Left == 0) {
                return;
            }
            uint32_t delta = 0;
            for (unsigned shift = 0;; shift += 7) {
                const uint8_t b = *At++;
                delta |= uint32_t{b & 0x7Fu} << shift;
                if ((b & 0x80) == 0) {
                    break;
                }
            }
            Value += delta;
        }
    };

  public:
    using const_iterator = TCursorIterator<TCursor>;
    using iterator = const_iterator;
    using value_type = uint32_t;
    using size_type = size_t;

    TPostingList() = default;
    TPostingList(const uint8_t* bytes, uint32_t count) : FBytes(bytes), FCount(count) {}

    size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    const_iterator begin() const { return const_iterator(TCursor(FBytes, FCount)); }
    const_iterator end() const { return const_iterator(TCursor(nullptr, 0)); }

  private:
    const uint8_t* FBytes = nullptr;
    uint32_t FCount = 0;
};

class TPoemIndex {
  public:
    // parts: what a TIndexPrework worked out for these sentences, used up here; ignored
    // unless it covers exactly the sentences of the count poems.
    void Build(const TPoemArray& poems, int count, TIndexParts* parts = nullptr);
    void Clear();

    // True when the index was built over exactly this store and count.
    bool Covers(const TPoemArray& poems, int count) const;
    // Changes with every Build and Clear, across all indexes.
    uint64_t Stamp() const { return FStamp; }

    // Index of the first poem whose sentences hold the sentence byte for byte, or -1.
    int FindPoem(std::string_view sentence) const;

    uint32_t SentenceCount() const { return FSentenceCount; }
    // By sentence number; std::out_of_range for a number at or past SentenceCount().
    int PoemOf(uint32_t id) const;
    int SentenceIndexOf(uint32_t id) const;
    std::string_view SentenceText(uint32_t id) const;

    // The number of the first sentence (store order) with a reading byte for byte equal to
    // line, or nothing. A line that is a sentence itself is not looked for here.
    std::optional<uint32_t> FindReading(std::string_view line) const;
    uint32_t ReadingCount() const { return FReadingCount; }

    // Sentences (ascending numbers) whose folded key (store/sentence_key.h) equals key.
    std::vector<uint32_t> SentencesWithKey(std::string_view key) const;
    // Sentences (ascending numbers) that hold the character ch (one character: one byte
    // below 0x80, or two bytes) at a character boundary. Empty for anything else.
    TPostingList SentencesWithChar(std::string_view ch) const;

    // Bytes the index holds, for the memory figures: the key table and the postings.
    size_t KeyTableBytes() const;
    size_t PostingBytes() const;

    // Every buffer, in a fixed order: the store image (store/store_image.h) writes and maps
    // the index through this list alone, so a buffer added to the index is one line here.
    template <typename TFn> void ForEachBuffer(TFn&& fn) { Buffers(*this, fn); }
    template <typename TFn> void ForEachBuffer(TFn&& fn) const { Buffers(*this, fn); }
    // After its buffers were filled from a store image: checks them against poems (every
    // sentence number, start and list inside its buffer, the lists decodable) and makes the
    // index the one over all of poems. False, and the index cleared, when they disagree
    // (store/mapped_checks.cpp).
    bool AdoptMappedParts(const TPoemArray& poems, std::string& why);
    // The same index, now over a moved copy of the array it was built or adopted over.
    void Repoint(const TPoemArray& poems);

  private:
    template <typename TSelf, typename TFn> static void Buffers(TSelf& self, TFn& fn) {
        fn(self.FBucketStart);
        fn(self.FByKey);
        fn(self.FCharStart);
        fn(self.FCharCount);
        fn(self.FPostings);
        fn(self.FReadingBucketStart);
        fn(self.FByReading);
    }

    void MarkBuiltOver(const TPoemArray& poems);
    void CheckId(uint32_t id) const;
    std::string_view TextOf(uint32_t id) const; // unchecked

    // The bucket of a key, from the key or from its hash.
    size_t BucketOf(std::string_view key) const;
    size_t BucketOfHash(uint64_t keyHash) const;

    void BuildKeyTable(TPodBuffer<uint32_t>* keyHashes);
    void BuildPostings(TPostingCounts* counted);
    void BuildReadingTable();

    const TPoemArray* FPoems = nullptr;
    int FCount = 0;
    size_t FPoemCount = 0;       // the poems it covers: count, or fewer if the store has fewer
    uint32_t FSentenceCount = 0; // their sentences (numbered as in the store)
    bool FBuilt = false;
    uint64_t FStamp = 0;

    // Sentences by the hash of their key: a bucket per range of hashes, its sentences in
    // ascending order. A look-up checks the few sentences of one bucket.
    TPodBuffer<uint32_t> FBucketStart; // per bucket, start in FByKey (+1 end)
    TPodBuffer<uint32_t> FByKey;
    // Per character code, where its postings start in FPostings (+1 end) and how many
    // sentences they hold.
    TPodBuffer<uint32_t> FCharStart;
    TPodBuffer<uint32_t> FCharCount;
    TPodBuffer<uint8_t> FPostings;
    // The readings of the sentences covered, by the hash of their bytes as FBucketStart and
    // FByKey hold sentences: per bucket, its reading numbers in ascending order.
    uint32_t FReadingCount = 0;
    TPodBuffer<uint32_t> FReadingBucketStart;
    TPodBuffer<uint32_t> FByReading;
};
