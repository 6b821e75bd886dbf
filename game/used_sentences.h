// The sentences already said in a game.
//
// Two sentences are the same sentence here when their letter case folds equal (see
// store/sentence_key.h): "ABC" and "abc" are one sentence, and so are "ＡＢＣ" and "ａｂｃ",
// but "A" and "Ａ" are not, and distinct Chinese sentences never are. A locale collator was
// not used: it also identifies canonically equivalent characters (code page 936 holds
// compatibility ideographs beside their unified forms), which would refuse a sentence as
// already said when it was not.
//
// The folded keys are kept in a sorted vector, one copy of equal sentences, and looked up by
// bisection. The set also keeps its keys in the order they were added and a generation that
// changes on every Clear, so that the computer's pool of replies can follow it cheaply.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TReplyPool;

class TUsedSentences {
  public:
    TUsedSentences();
    ~TUsedSentences();
    TUsedSentences(const TUsedSentences&) = delete;
    TUsedSentences& operator=(const TUsedSentences&) = delete;

    bool Contains(const std::string& sentence) const;
    // Adds the sentence unless an equal one is there; adding twice is not an error.
    void Add(const std::string& sentence);
    void Clear();
    size_t Count() const { return FSorted.size(); }

    // Keys in the order they were added since the last Clear.
    const std::vector<std::string>& AddedKeys() const { return FAdded; }
    uint64_t Generation() const { return FGeneration; }

    // The computer's pool of replies for this game. A rule whose candidates change from turn
    // to turn (古法按位: one pool per place) keeps one pool per slot, so that no turn
    // rebuilds one.
    TReplyPool& ReplyPool(size_t slot = 0);
    const TReplyPool& ReplyPool(size_t slot = 0) const;

  private:
    std::vector<std::string> FSorted;
    std::vector<std::string> FAdded;
    uint64_t FGeneration = 0;
    std::vector<std::unique_ptr<TReplyPool>> FPools;
};
