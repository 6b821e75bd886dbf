// Near misses of a refused line: the sentences of the store, fitting the rule and not yet
// said, that differ from what was typed by one character replaced, left out or added, or
// that are a clause of it (a whole couplet typed at once). The window offers the best.
//
// The search reads the index's character postings: a sentence one edit away keeps all but
// one of the typed characters, so it holds at least two of the three rarest of them (one
// of the two rarest, with only two distinct characters). Only those postings are read,
// never every sentence.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/sentence_tests.h"
#include "store/poem_array.h"
#include "store/poem_index.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TUsedSentences;

// Better kinds first.
enum class TNearMissKind : uint8_t {
    Clause,     // a clause of the input as it stands
    SamePinyin, // one character replaced by one read alike
    OtherChar,  // one character replaced by another
    LeftOutOrAdded,
};

struct TNearMiss {
    std::string Sentence;
    TNearMissKind Kind = TNearMissKind::OtherChar;
    int32_t Fame = 0;     // the highest fame of the poems that hold it
    uint32_t FirstId = 0; // its first sentence number (the first poem that holds it)
    bool operator==(const TNearMiss&) const = default;
};

// True when a is the better offer: kind, then fame (higher), then the earlier first poem.
bool BetterNearMiss(const TNearMiss& a, const TNearMiss& b);

// The parts of an input that are searched: its clauses, cut at sentence marks and white
// space, and of a clause of ten or fourteen characters also its two halves (a couplet typed
// without a comma). An input without marks that is no such couplet is searched whole.
std::vector<std::string> NearMissPieces(std::string_view text);

// Every near miss of text (code page 936), best first, one entry per sentence text; none
// for a text of more than forty characters (a pasted page). The index must have been built
// over poems. used may be null (nothing said yet).
std::vector<TNearMiss> FindNearMisses(const TPoemArray& poems, const TPoemIndex& index,
                                      const TRule& rule, const TUsedSentences* used,
                                      std::string_view text);

// The best near miss over several forms of one input (as typed, converted), if any.
std::optional<TNearMiss> BestNearMiss(const TPoemArray& poems, const TPoemIndex& index,
                                      const TRule& rule, const TUsedSentences* used,
                                      const std::vector<std::string>& forms);

// The kind of edit that turns typed into candidate (both single clauses), or nothing when
// they are more than one edit apart. Equal texts are a Clause.
std::optional<TNearMissKind> EditKind(std::string_view typed, std::string_view candidate);
