// The part of building the index that needs only each sentence by itself, done on a thread
// of its own while a load is still storing poems: the hash of every sentence's key and the
// sizes of the characters' lists. The loading thread hands over copies of the new sentences
// in blocks (the store's memory moves as it grows, so the thread never reads the store), and
// at the end gives the parts to the index, which then only files the sentences.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/pod_buffer.h"
#include "store/poem_array.h"
#include "store/posting_counts.h"
#include "store/sentence_list.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

// What the thread worked out for sentences 0..Sentences-1.
struct TIndexParts {
    uint32_t Sentences = 0;
    TPodBuffer<uint32_t> KeyHashes; // per sentence, the top half of HashSentenceKey
    TPostingCounts Counts;
};

class TIndexPrework {
  public:
    TIndexPrework();
    // Stops the thread; what it worked out is dropped.
    ~TIndexPrework();
    TIndexPrework(const TIndexPrework&) = delete;
    TIndexPrework& operator=(const TIndexPrework&) = delete;

    // Hands the sentences stored since the last hand-over to the thread once there are enough
    // of them. poems must only have grown since the last call. Never throws: without memory
    // for a copy the side work just stops.
    void Feed(const TPoemArray& poems);
    // Hands over the rest and waits for the thread. True with parts for exactly the sentences
    // of poems; false when the thread failed (out of memory, too many sentences), and the
    // index is then built the usual way.
    bool Finish(const TPoemArray& poems, TIndexParts& parts);

  private:
    // Copies of the sentences numbered from First on.
    struct TBlock {
        uint32_t First = 0;
        TSentenceList Sentences;
    };

    void HandOver(const TPoemArray& poems);
    void Run();
    void Work(const TBlock& block);

    uint32_t FHanded = 0; // sentences handed over (loading thread only)
    bool FGaveUp = false; // the side work failed: nothing more is handed over (likewise)

    std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<TBlock> FBlocks;
    bool FClosed = false; // no more blocks will come
    bool FStop = false;   // drop everything
    bool FFailed = false;
    bool FDone = false;

    TIndexParts FParts; // the thread's until FDone
    std::thread FThread;
};
