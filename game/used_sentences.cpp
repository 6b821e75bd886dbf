// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/used_sentences.h"

#include "game/reply_pool.h"
#include "store/sentence_key.h"

#include <algorithm>
#include <atomic>

namespace {

// Unique across all sets, so a pool can never mistake one set's state for another's.
std::atomic<uint64_t> gNextGeneration{1};

} // namespace

TUsedSentences::TUsedSentences() : FGeneration(gNextGeneration++) {}

TUsedSentences::~TUsedSentences() = default;

bool TUsedSentences::Contains(const std::string& sentence) const {
    const std::string key = SentenceKey(sentence);
    return std::binary_search(FSorted.begin(), FSorted.end(), key);
}

void TUsedSentences::Add(const std::string& sentence) {
    std::string key = SentenceKey(sentence);
    auto at = std::lower_bound(FSorted.begin(), FSorted.end(), key);
    if (at != FSorted.end() && *at == key) {
        return;
    }
    FSorted.insert(at, key);
    FAdded.push_back(std::move(key));
}

void TUsedSentences::Clear() {
    FSorted.clear();
    FAdded.clear();
    FGeneration = gNextGeneration++;
}

const TReplyPool& TUsedSentences::ReplyPool(size_t slot) const {
    static const TReplyPool kEmpty;
    return slot < FPools.size() && FPools[slot] ? *FPools[slot] : kEmpty;
}

TReplyPool& TUsedSentences::ReplyPool(size_t slot) {
    if (slot >= FPools.size()) {
        FPools.resize(slot + 1);
    }
    if (!FPools[slot]) {
        FPools[slot] = std::make_unique<TReplyPool>();
    }
    return *FPools[slot];
}
