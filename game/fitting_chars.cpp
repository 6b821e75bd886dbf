// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/fitting_chars.h"

std::vector<TCharSpan> FittingChars(std::string_view sentence, const TRule& rule) {
    if (rule.KeywordMode) {
        return FindChars(sentence, rule.Keyword);
    }
    const int row = SelectThemeRow(rule.Theme);
    if (row < 0) {
        return {};
    }
    for (const auto& word : ThemeTable()[static_cast<size_t>(row)].Words) {
        if (ContainsChars(sentence, word)) {
            return FindChars(sentence, word);
        }
    }
    return {};
}

std::vector<TCharSpan> FittingCharsIn(std::string_view text, std::string_view sentence,
                                      const TRule& rule) {
    std::vector<TCharSpan> spans;
    const std::vector<TCharSpan> inSentence = FittingChars(sentence, rule);
    if (inSentence.empty()) {
        return spans;
    }
    for (const TCharSpan& place : FindChars(text, sentence)) {
        for (const TCharSpan& span : inSentence) {
            spans.push_back({place.Start + span.Start, span.Length});
        }
    }
    return spans;
}
