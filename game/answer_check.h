// Validation of the user's sentence: the tests run in a fixed order and the first that
// fails decides the verdict.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/sentence_tests.h"
#include "store/poem_array.h"
#include "store/lookups.h"
#include "store/poem_index.h"

#include <string>

class TUsedSentences;

enum class TAnswerVerdict {
    Accepted,
    Empty,
    MissingKeyword,
    OffTheme,
    AlreadySaid,
    NotInStore,
    WrongPlace,     // 古法按位: the keyword is not at the place asked for
    MissingKeywords // 双字: not both keywords in the line
};

// Empty input, then the rule in force, then repetition, then occurrence in the store byte
// for byte. used may be null (nothing said yet). withReadings: a line that is no sentence
// but a reading of one is that sentence (said already when it was, in any form). When
// accepted, found (if given) receives the poem and the sentence the line stands for, so that
// no caller searches again.
TAnswerVerdict CheckAnswerRules(const std::string& sentence, const TRule& rule,
                                const TUsedSentences* used, const TPoemArray& poems, int count,
                                const TPoemIndex* index, bool withReadings = false,
                                TFoundLine* found = nullptr);

// The message line for a refusal (code page 936); empty for Accepted.
std::string VerdictMessage(TAnswerVerdict verdict, const std::string& keyword);
// The same, naming what the rule in force asks for (the place, both keywords).
std::string VerdictMessage(TAnswerVerdict verdict, const TRule& rule);
