// The computer's choice: among the store's sentences that fit the rule and were not said in
// this game, one drawn uniformly. A line held by several poems (or twice by one) is several
// candidates. The candidates are those of a scan of the store in order (only over the poems
// the computer knows, when that is limited); the pool keeps them
// once per game and rule, with a Fenwick tree over the ones still unsaid, so a reply costs
// a few bisections however large the store is.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/random_index.h"
#include "game/sentence_tests.h"
#include "store/poem_index.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TUsedSentences;

// Numbers (ascending, store order) of the sentences that fit the rule, copies included.
// Under 古法按位 only the place the rule holds is asked for.
std::vector<uint32_t> RuleCandidates(const TPoemIndex& index, const TRule& rule);

class TReplyPool {
  public:
    // The number of the chosen sentence, or nothing when no candidate is left. Marking the
    // sentence as said is the caller's business.
    std::optional<uint32_t> Pick(const TPoemIndex& index, const TRule& rule,
                                 const TUsedSentences& used, const TRandomIndex& random);
    // Brings the pool up to date with the store, the rule and the set of sentences said.
    void Prepare(const TPoemIndex& index, const TRule& rule, const TUsedSentences& used);
    // Candidates not yet said, after Prepare.
    size_t Remaining() const { return FLiveCount; }
    // Limits the candidates to the poems marked 1 (game/computer_level.h); empty lifts the
    // limit. A poem beyond the end of the list counts as unknown.
    void SetKnownPoems(std::vector<uint8_t> known);

  private:
    void Rebuild(const TPoemIndex& index, const TRule& rule, const TUsedSentences& used);
    void Exclude(const TPoemIndex& index, const std::string& key);
    size_t FindLive(size_t k) const;

    uint64_t FIndexStamp = 0;
    bool FKeywordMode = true;
    std::string FKeyword;
    int FThemeRow = -1;
    TPlayKind FKind = TPlayKind::Plain;
    std::string FSecondKeyword;
    int FPlace = 0;
    TRule FKeyRule;
    bool FKeysTestable = false;
    const TUsedSentences* FUsed = nullptr;
    uint64_t FUsedGeneration = 0;
    size_t FApplied = 0;
    bool FValid = false;
    std::vector<uint8_t> FKnown;

    std::vector<uint32_t> FCandidates;
    std::vector<uint8_t> FLive;
    std::vector<uint32_t> FTree; // Fenwick tree over FLive, 1-based
    size_t FLiveCount = 0;
};
