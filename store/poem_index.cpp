// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/poem_index.h"

#include "store/index_prework.h"
#include "store/posting_counts.h"
#include "store/sentence_key.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

std::atomic<uint64_t> gNextStamp{1};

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
    FReadingCount = 0;
    FReadingBucketStart.clear();
    FByReading.clear();
}

void TPoemIndex::Build(const TPoemArray& poems, int count, TIndexParts* parts) {
    Clear();
    FPoems = &poems;
    FCount = count;
    FPoemCount = std::min(poems.size(), static_cast<size_t>(std::max(count, 0)));
    FSentenceCount = poems.FirstSentence(FPoemCount);
    // Parts worked out beforehand count only when they are for exactly these sentences.
    if (parts != nullptr && parts->Sentences == FSentenceCount &&
        parts->KeyHashes.size() == FSentenceCount) {
        BuildKeyTable(&parts->KeyHashes);
        BuildPostings(&parts->Counts);
    } else {
        BuildKeyTable(nullptr);
        BuildPostings(nullptr);
    }
    BuildReadingTable();
    FBuilt = true;
}

void TPoemIndex::BuildReadingTable() {
    // Readings ascend by sentence number: those of the covered sentences come first.
    uint32_t n = FPoems->ReadingCount();
    while (n > 0 && FPoems->ReadingSentence(n - 1) >= FSentenceCount) {
        --n;
    }
    FReadingCount = n;
    if (n == 0) {
        return;
    }
    // A few readings to a bucket, filled in reading order so that each bucket ascends.
    const size_t buckets = std::bit_ceil(std::max<size_t>(n / 2, 1));
    FReadingBucketStart.resize(buckets + 1);
    TPodBuffer<uint32_t> bucketOf;
    bucketOf.resize(n);
    for (uint32_t r = 0; r < n; ++r) {
        const uint64_t hash = HashBytes(FPoems->ReadingText(r));
        bucketOf[r] = static_cast<uint32_t>(((hash >> 32) * buckets) >> 32);
        ++FReadingBucketStart[bucketOf[r] + 1];
    }
    for (size_t b = 0; b < buckets; ++b) {
        FReadingBucketStart[b + 1] += FReadingBucketStart[b];
    }
    FByReading.resize(n);
    TPodBuffer<uint32_t> cursor;
    cursor.append(FReadingBucketStart.data(), buckets);
    for (uint32_t r = 0; r < n; ++r) {
        FByReading[cursor[bucketOf[r]]++] = r;
    }
}

void TPoemIndex::BuildKeyTable(TPodBuffer<uint32_t>* keyHashes) {
    // Two to four sentences to a bucket; counted, then filled in number order, so that each
    // bucket's numbers ascend without sorting. The bucket table is larger than the caches and
    // is met in random order, so both passes ask for the entries they will need a few
    // sentences ahead.
    const size_t buckets = std::bit_ceil(std::max<size_t>(FSentenceCount / 4, 1));
    FBucketStart.resize(buckets + 1);
    // Per sentence its bucket, in place of the hashes where they were worked out; dropped
    // once the table stands.
    TPodBuffer<uint32_t> bucketOf;
    if (keyHashes != nullptr) {
        bucketOf.swap(*keyHashes);
        for (uint32_t id = 0; id < FSentenceCount; ++id) {
            bucketOf[id] = static_cast<uint32_t>(BucketOfHash(uint64_t{bucketOf[id]} << 32));
        }
    } else {
        bucketOf.resize(FSentenceCount);
        for (uint32_t id = 0; id < FSentenceCount; ++id) {
            bucketOf[id] = static_cast<uint32_t>(BucketOfHash(HashSentenceKey(TextOf(id))));
        }
    }
    constexpr uint32_t kAhead = 16;
    for (uint32_t id = 0; id < FSentenceCount; ++id) {
        if (id + kAhead < FSentenceCount) {
            __builtin_prefetch(&FBucketStart[bucketOf[id + kAhead] + 1], 1);
        }
        ++FBucketStart[bucketOf[id] + 1];
    }
    for (size_t b = 0; b < buckets; ++b) {
        FBucketStart[b + 1] += FBucketStart[b];
    }
    FByKey.resize(FSentenceCount);
    // Each bucket's start, moved on as it fills; afterwards every start has reached the next
    // bucket's, so one shift gives the starts back. The place a sentence goes to is known
    // once its bucket's start is at hand, so that is asked for in two steps.
    for (uint32_t id = 0; id < FSentenceCount; ++id) {
        if (id + kAhead < FSentenceCount) {
            __builtin_prefetch(&FBucketStart[bucketOf[id + kAhead]], 1);
        }
        if (id + kAhead / 2 < FSentenceCount) {
            __builtin_prefetch(&FByKey[FBucketStart[bucketOf[id + kAhead / 2]]], 1);
        }
        FByKey[FBucketStart[bucketOf[id]]++] = id;
    }
    for (size_t b = buckets; b > 0; --b) {
        FBucketStart[b] = FBucketStart[b - 1];
    }
    FBucketStart[0] = 0;
}

void TPoemIndex::BuildPostings(TPostingCounts* counted) {
    // Two passes: the bytes each character's list needs (unless counted beforehand), then the
    // lists themselves.
    TPostingCounts counts;
    if (counted != nullptr) {
        std::swap(counts, *counted);
    } else {
        for (uint32_t id = 0; id < FSentenceCount; ++id) {
            counts.Add(TextOf(id), id);
        }
    }
    FCharStart.swap(counts.Bytes);
    FCharCount.swap(counts.Count);
    for (size_t c = 0; c < kCharCodeCount; ++c) {
        FCharStart[c + 1] += FCharStart[c];
    }
    FPostings.resize(FCharStart[kCharCodeCount]);
    TPodBuffer<uint32_t> cursor;
    cursor.append(FCharStart.data(), kCharCodeCount);
    TPodBuffer<uint32_t>& lastSeen = counts.LastSeen;
    lastSeen.resize(0);
    lastSeen.resize(kCharCodeCount);
    uint8_t* const postings = FPostings.data();
    for (uint32_t id = 0; id < FSentenceCount; ++id) {
        ForEachNewChar(TextOf(id), id, lastSeen, [&](uint32_t code, uint32_t delta) {
            cursor[code] =
                static_cast<uint32_t>(PutVarint(postings + cursor[code], delta) - postings);
        });
    }
}

void TPoemIndex::MarkBuiltOver(const TPoemArray& poems) {
    FPoems = &poems;
    FPoemCount = poems.size();
    FCount = static_cast<int>(FPoemCount);
    FSentenceCount = poems.SentenceCount();
    FBuilt = true;
    FStamp = gNextStamp++;
}

void TPoemIndex::Repoint(const TPoemArray& poems) {
    if (FBuilt) {
        MarkBuiltOver(poems);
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
    return BucketOfHash(HashBytes(key));
}

size_t TPoemIndex::BucketOfHash(uint64_t keyHash) const {
    // The top bits of the hash, scaled to the number of buckets.
    return static_cast<size_t>(((keyHash >> 32) * (FBucketStart.size() - 1)) >> 32);
}

int TPoemIndex::FindPoem(std::string_view sentence) const {
    if (!FBuilt) {
        return -1;
    }
    // Byte-equal texts have equal keys, so they share a bucket, where numbers ascend: the
    // first byte-equal one is the first in store order.
    const size_t b = BucketOfHash(HashSentenceKey(sentence));
    for (uint32_t k = FBucketStart[b]; k < FBucketStart[b + 1]; ++k) {
        if (TextOf(FByKey[k]) == sentence) {
            return static_cast<int>(FPoems->PoemOfSentence(FByKey[k]));
        }
    }
    return -1;
}

std::optional<uint32_t> TPoemIndex::FindReading(std::string_view line) const {
    if (!FBuilt || FReadingCount == 0) {
        return std::nullopt;
    }
    const size_t buckets = FReadingBucketStart.size() - 1;
    const size_t b = static_cast<size_t>(((HashBytes(line) >> 32) * buckets) >> 32);
    for (uint32_t k = FReadingBucketStart[b]; k < FReadingBucketStart[b + 1]; ++k) {
        if (FPoems->ReadingText(FByReading[k]) == line) {
            return FPoems->ReadingSentence(FByReading[k]);
        }
    }
    return std::nullopt;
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
    return (FBucketStart.size() + FByKey.size() + FReadingBucketStart.size() + FByReading.size()) *
           sizeof(uint32_t);
}

size_t TPoemIndex::PostingBytes() const {
    return FPostings.size() + (FCharStart.size() + FCharCount.size()) * sizeof(uint32_t);
}
