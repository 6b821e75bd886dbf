// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/sentence_tests.h"

#include "store/sentence_key.h"
#include "store/text_cp936.h"

namespace {

// True when needle matches text at pos, a character boundary, and ends on one too: a needle
// ending in a lone lead byte may not take the first half of a character.
bool MatchesAt(std::string_view text, size_t pos, std::string_view needle) {
    if (text.compare(pos, needle.size(), needle) != 0) {
        return false;
    }
    const size_t end = pos + needle.size();
    size_t p = pos;
    while (p < end) {
        p += CharLengthAt(text, p);
    }
    return p == end;
}

} // namespace

bool ContainsChars(std::string_view text, std::string_view needle) {
    if (needle.empty() || needle.size() > text.size()) {
        return false;
    }
    for (size_t pos = 0; pos + needle.size() <= text.size(); pos += CharLengthAt(text, pos)) {
        if (MatchesAt(text, pos, needle)) {
            return true;
        }
    }
    return false;
}

std::vector<TCharSpan> FindChars(std::string_view text, std::string_view needle) {
    std::vector<TCharSpan> found;
    if (needle.empty() || needle.size() > text.size()) {
        return found;
    }
    size_t pos = 0;
    while (pos + needle.size() <= text.size()) {
        if (MatchesAt(text, pos, needle)) {
            found.push_back({pos, needle.size()});
            pos += needle.size();
        } else {
            pos += CharLengthAt(text, pos);
        }
    }
    return found;
}

bool ContainsKeyword(std::string_view sentence, std::string_view keyword) {
    return ContainsChars(sentence, keyword);
}

const std::vector<TThemeRow>& ThemeTable() {
    static const std::vector<TThemeRow> table = [] {
        struct TRowUtf8 {
            const char* Key;
            std::vector<const char*> Words;
            const char* Caption;
        };
        const std::vector<TRowUtf8> utf8 = {
            {"月亮", {"月", "明月", "圆月"}, "月亮（月亮、思乡）"},
            {"春天", {"春", "花", "草", "柳"}, "春天（春天、花草）"},
            {"秋天", {"秋", "风", "霜", "雁"}, "秋天（秋天、悲凉）"},
            {"边塞", {"边", "塞", "战", "城", "沙"}, "边塞（边塞、战争）"},
            {"友情", {"友", "别", "送", "故人"}, "友情（友情、送别）"},
            {"山水", {"山", "水", "江", "河", "云"}, "山水（山水、景色）"},
            {"酒", {"酒", "醉", "饮", "杯"}, "酒（酒、饮酒）"},
            {"爱情", {"爱", "情", "思", "心", "泪"}, "爱情（爱情、相思）"},
        };
        std::vector<TThemeRow> rows;
        for (const auto& [key, words, caption] : utf8) {
            TThemeRow row{Utf8ToAnsi(key), {}, caption};
            for (const char* word : words) {
                row.Words.push_back(Utf8ToAnsi(word));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }();
    return table;
}

int SelectThemeRow(std::string_view theme) {
    const auto& table = ThemeTable();
    for (size_t i = 0; i < table.size(); ++i) {
        if (ContainsChars(theme, table[i].Key)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool MatchesTheme(std::string_view sentence, std::string_view theme) {
    const int row = SelectThemeRow(theme);
    if (row < 0) {
        return false;
    }
    for (const auto& word : ThemeTable()[static_cast<size_t>(row)].Words) {
        if (ContainsChars(sentence, word)) {
            return true;
        }
    }
    return false;
}

TRule MakeRule(bool keywordMode, const std::string& keyword, const std::string& theme,
               TPlayKind kind) {
    TRule rule{keywordMode, keyword, theme};
    if (!keywordMode) {
        return rule;
    }
    rule.Kind = kind;
    if (kind == TPlayKind::TwoKeywords && !keyword.empty()) {
        const size_t first = CharLengthAt(keyword, 0);
        rule.Keyword = keyword.substr(0, first);
        rule.SecondKeyword = keyword.substr(first);
    }
    return rule;
}

bool KeywordSuitsPlay(std::string_view keyword, TPlayKind kind) {
    // The one-keyword dialog takes two bytes at most; a pair kept from 双字 is asked again.
    if (kind != TPlayKind::TwoKeywords) {
        return !keyword.empty() && keyword.size() <= 2;
    }
    const std::vector<std::string_view> chars = CharsOf(keyword);
    return chars.size() == 2 && chars[0] != chars[1];
}

bool HoldsAtPlace(std::string_view sentence, std::string_view keyword, int place) {
    if (keyword.empty() || place < 1) {
        return false;
    }
    size_t pos = 0;
    for (int i = 1; i < place && pos < sentence.size(); ++i) {
        pos += CharLengthAt(sentence, pos);
    }
    return pos < sentence.size() && MatchesAt(sentence, pos, keyword);
}

bool FitsRule(std::string_view sentence, const TRule& rule) {
    if (!rule.KeywordMode) {
        return MatchesTheme(sentence, rule.Theme);
    }
    switch (rule.Kind) {
    case TPlayKind::Place:
        return HoldsAtPlace(sentence, rule.Keyword, rule.Place);
    case TPlayKind::TwoKeywords:
        return ContainsKeyword(sentence, rule.Keyword) &&
               ContainsKeyword(sentence, rule.SecondKeyword);
    case TPlayKind::Plain:
        break;
    }
    return ContainsKeyword(sentence, rule.Keyword);
}
