// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/index_prework.h"

#include "store/sentence_key.h"

namespace {

// Sentences per block: large enough that handing over costs little, small enough that the
// thread keeps pace with the load and few blocks wait.
constexpr uint32_t kBlockSentences = 16384;
// Blocks waiting at most; the loading thread waits beyond that, so memory stays bounded.
constexpr size_t kMostWaiting = 8;

} // namespace

TIndexPrework::TIndexPrework() : FThread([this] { Run(); }) {}

TIndexPrework::~TIndexPrework() {
    {
        std::lock_guard lock(FMutex);
        FStop = true;
    }
    FChanged.notify_all();
    FThread.join();
}

void TIndexPrework::Feed(const TPoemArray& poems) {
    if (!FGaveUp && poems.SentenceCount() - FHanded >= kBlockSentences) {
        HandOver(poems);
    }
}

void TIndexPrework::HandOver(const TPoemArray& poems) {
    const uint32_t end = poems.SentenceCount();
    if (end <= FHanded) {
        return;
    }
    TBlock block;
    try {
        block.First = FHanded;
        size_t bytes = 0;
        for (uint32_t id = FHanded; id < end; ++id) {
            bytes += 1 + poems.SentenceText(id).size();
        }
        block.Sentences.reserve(bytes);
        for (uint32_t id = FHanded; id < end; ++id) {
            block.Sentences.push_back(poems.SentenceText(id));
        }
    } catch (...) {
        // No memory for the copy (or a sentence too long for the list): the index is then
        // built the usual way, the load goes on.
        std::lock_guard lock(FMutex);
        FFailed = true;
        FBlocks.clear();
        FGaveUp = true;
        return;
    }
    FHanded = end;
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [&] { return FBlocks.size() < kMostWaiting || FFailed || FStop; });
    if (FFailed || FStop) {
        FGaveUp = true; // nothing more is needed
        return;
    }
    FBlocks.push_back(std::move(block));
    lock.unlock();
    FChanged.notify_all();
}

bool TIndexPrework::Finish(const TPoemArray& poems, TIndexParts& parts) {
    if (!FGaveUp) {
        HandOver(poems);
    }
    std::unique_lock lock(FMutex);
    FClosed = true;
    FChanged.notify_all();
    FChanged.wait(lock, [&] { return FDone; });
    if (FFailed || FParts.Sentences != poems.SentenceCount()) {
        return false;
    }
    parts = std::move(FParts);
    return true;
}

void TIndexPrework::Run() {
    for (;;) {
        TBlock block;
        {
            std::unique_lock lock(FMutex);
            FChanged.wait(lock, [&] { return !FBlocks.empty() || FClosed || FStop; });
            if (FStop || FBlocks.empty()) {
                FDone = true;
                lock.unlock();
                FChanged.notify_all();
                return;
            }
            block = std::move(FBlocks.front());
            FBlocks.pop_front();
        }
        FChanged.notify_all(); // room for another block
        try {
            Work(block);
        } catch (...) {
            {
                std::lock_guard lock(FMutex);
                FFailed = true;
                FBlocks.clear();
            }
            // The loading thread may be waiting for room for a block: it must see the failure.
            FChanged.notify_all();
        }
    }
}

void TIndexPrework::Work(const TBlock& block) {
    uint32_t id = block.First;
    for (std::string_view text : block.Sentences) {
        FParts.KeyHashes.push_back(static_cast<uint32_t>(HashSentenceKey(text) >> 32));
        FParts.Counts.Add(text, id++);
    }
    FParts.Sentences = id;
}
