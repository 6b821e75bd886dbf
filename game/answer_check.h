// Validation of the user's sentence: the tests run in a fixed order and the first that
// fails decides the verdict.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/sentence_tests.h"
#include "store/poem_array.h"
#include "store/poem_index.h"

#include <string>

class TUsedSentences;

enum class TAnswerVerdict { Accepted, Empty, MissingKeyword, OffTheme, AlreadySaid, NotInStore };

// Empty input, then the rule in force, then repetition, then occurrence in the store byte
// for byte. used may be null (nothing said yet). When accepted, foundPoem (if given) receives
// the number of the first poem that holds the sentence, so that no caller searches again.
TAnswerVerdict CheckAnswerRules(const std::string& sentence, const TRule& rule,
                                const TUsedSentences* used, const TPoemArray& poems, int count,
                                const TPoemIndex* index, int* foundPoem = nullptr);

// The message line for a refusal (code page 936); empty for Accepted.
std::string VerdictMessage(TAnswerVerdict verdict, const std::string& keyword);
