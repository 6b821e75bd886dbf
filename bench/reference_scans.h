// The reference: one turn done the plain way, every question a linear pass over the store,
// records 0..count-1 in order and each record's sentences in order, with no index and no
// cache. The benchmarks time the game's own code beside it on the same game state and check
// that both give the same answers.
//
// The sentence tests are the game's own (whole-character keyword and theme tests, the used
// set's case folding), so that both sides agree answer for answer; only the searches differ.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/answer_check.h"
#include "game/random_index.h"
#include "game/sentence_tests.h"
#include "store/poem_array.h"

#include <cstddef>
#include <string>
#include <vector>

// The sentences said in a game as a sorted list searched by bisection.
class TReferenceUsed {
  public:
    bool Contains(const std::string& sentence) const;
    void Add(const std::string& sentence);
    void Assign(const std::vector<std::string>& keys); // folded keys, any order

  private:
    std::vector<std::string> FKeys;
};

// Empty input, rule, repetition, then a scan for a byte-equal sentence.
TAnswerVerdict ScanCheckAnswer(const std::string& sentence, const TRule& rule,
                               const TReferenceUsed& used, const TPoemArray& poems, int count);

// The five look-ups, each its own scan for the first poem holding the sentence.
std::string ScanPoemTitle(const std::string& s, const TPoemArray& poems, int count);
std::string ScanPoemAuthor(const std::string& s, const TPoemArray& poems, int count);
std::string ScanPoemDynasty(const std::string& s, const TPoemArray& poems, int count);
std::string ScanPoemContent(const std::string& s, const TPoemArray& poems, int count);
std::string ScanPoemReference(const std::string& s, const TPoemArray& poems, int count);

struct TScanReply {
    bool Found = false;
    std::string Sentence;
    std::string Title;
    std::string Author;
    size_t Candidates = 0; // fitting sentences not yet said, copies included
};

// The computer's reply: every sentence of the store tested (said? fits the rule?), the
// candidates collected, one drawn uniformly and marked as said. Candidates are pairs of
// indices, as a 16-bit packing cannot address stores of more than 65,536 poems.
TScanReply ScanPickComputerSentence(const TRule& rule, TReferenceUsed& used,
                                    const TPoemArray& poems, int count, const TRandomIndex& random);
