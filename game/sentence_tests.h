// The keyword and theme rules as free functions over code page 936 text.
//
// Matching is by whole characters: the needle must occur in the text as a run of whole
// characters, starting on a character boundary (a one-byte character or the lead byte of a
// two-byte one). A plain byte search would find 春 (B4 BA) where 来 (C0 B4) meets 海 (BA A3),
// or the letter a in a trail byte, and accept sentences that hold no keyword at all.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// True when needle occurs in text as whole characters; false for an empty needle or text.
bool ContainsChars(std::string_view text, std::string_view needle);

// A run of bytes of a text: where it starts and how many bytes it takes.
struct TCharSpan {
    size_t Start = 0;
    size_t Length = 0;
    bool operator==(const TCharSpan&) const = default;
};

// Every place where needle occurs in text as whole characters, left to right, not
// overlapping; empty for an empty needle.
std::vector<TCharSpan> FindChars(std::string_view text, std::string_view needle);

// The keyword rule: an empty keyword never matches.
bool ContainsKeyword(std::string_view sentence, std::string_view keyword);

// One row of the theme table: its key and its words, in code page 936.
struct TThemeRow {
    std::string Key;
    std::vector<std::string> Words;
    // As the theme dialog lists it (its whole text is the theme), UTF-8.
    const char* CaptionUtf8 = "";
};

// The eight rows, in the order in which they are tried.
const std::vector<TThemeRow>& ThemeTable();

// The row selected by a theme text: the first key found in it, or -1 when none is.
int SelectThemeRow(std::string_view theme);

// The theme rule: true when one word of the selected row is in the sentence.
bool MatchesTheme(std::string_view sentence, std::string_view theme);

// How the keyword rule is played (玩法).
enum class TPlayKind : uint8_t {
    Plain,       // 普通: the line holds the keyword
    Place,       // 古法按位: the keyword begins at the place asked for
    TwoKeywords, // 双字: the line holds both keywords
};

// The places of 古法按位 run 1 to 7 and then start again at 1.
inline constexpr int kPlaceCount = 7;

// The place asked for once `said` lines have been accepted in the game.
inline int PlaceAfter(int32_t said) {
    return static_cast<int>(said % kPlaceCount) + 1;
}

// The rule in force, as the window holds it.
struct TRule {
    bool KeywordMode = true;
    std::string Keyword;
    std::string Theme;
    // With the keyword rule only; a theme is always matched as a theme.
    TPlayKind Kind = TPlayKind::Plain;
    std::string SecondKeyword{}; // 双字
    int Place = 1;               // 古法按位: 1 to 7
    bool operator==(const TRule&) const = default;
};

// The rule as the play kind asks for it. 双字 takes the keyword's first character as the
// first keyword and the rest as the second (the dialog keeps both in one text); the place
// starts at 1.
TRule MakeRule(bool keywordMode, const std::string& keyword, const std::string& theme,
               TPlayKind kind);

// True when a keyword as the dialog keeps it can be played under the kind: 双字 needs two
// different characters, the others a keyword of at most two bytes (one character).
bool KeywordSuitsPlay(std::string_view keyword, TPlayKind kind);

// True when the keyword begins at character `place` (1-based) of the sentence, as whole
// characters. A five-character line has no 6th or 7th place and never matches there.
bool HoldsAtPlace(std::string_view sentence, std::string_view keyword, int place);

bool FitsRule(std::string_view sentence, const TRule& rule);
