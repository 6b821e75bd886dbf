// The hint: on the player's turn, step by step, the poem of a fitting sentence not yet said
// (the best known one), then the sentence with all but its first character and the rule's
// word hidden, then the whole sentence. A sentence given away whole scores no point.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/sentence_tests.h"
#include "store/poem_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TUsedSentences;

// The fitting sentence not yet said whose poem is best known (highest fame; ties, and a
// source without fame values: store order), or nothing when none is left.
std::optional<uint32_t> BestKnownSentence(const TPoemStore& store, const TRule& rule,
                                          const TUsedSentences& used);

// The word of the rule the sentence holds: the keyword, or under a theme the first word of
// the theme's row that the sentence holds. Empty when it holds none.
std::string MatchedWord(std::string_view sentence, const TRule& rule);

// The sentence with every character replaced by □ but the first and those of each whole
// occurrence of `keep`.
std::string MaskSentence(std::string_view sentence, std::string_view keep);

// The sentence with every character replaced by □ but the first and those within the spans.
std::string MaskSentenceKeeping(std::string_view sentence, const std::vector<TCharSpan>& keep);

// One step of the hint, as the player is to be told it.
enum class THintKind {
    None,   // no fitting sentence is left to hint at
    Source, // the poem: Title and Author
    Mask,   // Text: the sentence with all but its first character and the rule's word hidden
    Whole,  // Text: the whole sentence, which then scores nothing
};

struct THintStep {
    THintKind Kind = THintKind::None;
    std::string Title;
    std::string Author;
    std::string Text;
};

class THint {
  public:
    // The next step for this turn, moving on by one step (the last step stays).
    THintStep Next(const TPoemStore& store, const TRule& rule, const TUsedSentences& used);
    // The turn is over: the next hint starts again from the first step.
    void EndTurn();
    // A new game: no hints used, nothing given away.
    void Reset();

    // True when the sentence (or one the game counts as the same) was given away whole.
    bool GivenAway(std::string_view sentence) const;
    // Steps shown in this game.
    int32_t Used() const { return FUsed; }
    // 0 before the first step of the turn, then 1 to 3.
    int Step() const { return FStep; }

  private:
    int FStep = 0;
    std::string FSentence;
    std::string FTitle;
    std::string FAuthor;
    int32_t FUsed = 0;
    std::vector<std::string> FGivenAwayKeys;
};
