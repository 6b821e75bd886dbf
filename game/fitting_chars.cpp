// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/fitting_chars.h"

#include "store/sentence_key.h"

#include <algorithm>

std::vector<TCharSpan> FittingChars(std::string_view sentence, const TRule& rule) {
    if (rule.KeywordMode && rule.Kind == TPlayKind::Place) {
        // Only the place asked for, though the keyword may stand elsewhere too.
        if (!HoldsAtPlace(sentence, rule.Keyword, rule.Place)) {
            return {};
        }
        size_t pos = 0;
        for (int i = 1; i < rule.Place; ++i) {
            pos += CharLengthAt(sentence, pos);
        }
        return {{pos, rule.Keyword.size()}};
    }
    if (rule.KeywordMode && rule.Kind == TPlayKind::TwoKeywords) {
        if (!FitsRule(sentence, rule)) {
            return {};
        }
        std::vector<TCharSpan> spans = FindChars(sentence, rule.Keyword);
        for (const TCharSpan& span : FindChars(sentence, rule.SecondKeyword)) {
            spans.push_back(span);
        }
        std::sort(spans.begin(), spans.end(),
                  [](const TCharSpan& a, const TCharSpan& b) { return a.Start < b.Start; });
        return spans;
    }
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
