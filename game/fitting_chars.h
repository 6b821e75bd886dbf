// Which characters of a sentence made it fit the rule in force, so that the screen can set
// them apart.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/sentence_tests.h"

#include <string_view>
#include <vector>

// The keyword rule: every place of the keyword; under 古法按位 the place asked for, under
// 双字 every place of both keywords. The theme rule: every place of the theme
// word that let the sentence pass (the first word of the row found in it, as the test tries
// them). Empty when the sentence does not fit. Byte spans of the sentence, left to right.
std::vector<TCharSpan> FittingChars(std::string_view sentence, const TRule& rule);

// The same spans for every clause of a longer text that equals sentence as whole characters
// (a poem shown line by line holds the sentence somewhere), offset into that text.
std::vector<TCharSpan> FittingCharsIn(std::string_view text, std::string_view sentence,
                                      const TRule& rule);
