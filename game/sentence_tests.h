// The keyword and theme rules as free functions over code page 936 text.
//
// Matching is by whole characters: the needle must occur in the text as a run of whole
// characters, starting on a character boundary (a one-byte character or the lead byte of a
// two-byte one). A plain byte search would find 春 (B4 BA) where 来 (C0 B4) meets 海 (BA A3),
// or the letter a in a trail byte, and accept sentences that hold no keyword at all.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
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

// The rule in force, as the window holds it.
struct TRule {
    bool KeywordMode = true;
    std::string Keyword;
    std::string Theme;
};

bool FitsRule(std::string_view sentence, const TRule& rule);
