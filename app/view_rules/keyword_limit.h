// The keyword box holds at most a few bytes of code page 936: one Chinese character, or one or
// two single-byte characters. These rules decide what an edit of the box leaves in it.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kKeywordMaxBytes = 2;
// 双字: two Chinese characters.
inline constexpr std::size_t kTwoKeywordsMaxBytes = 4;

struct TLimitedText {
    std::u16string Text;
    // In UTF-16 units, just after what was kept of the insertion; npos when the edit stands
    // as made and the cursor stays where it put it.
    std::size_t Cursor = std::u16string::npos;
};

// The text the box keeps when an edit (typing, pasting, dropping, an input method) turns
// `before` into `after`:
// - `after` itself when it fits and every character has a code page 936 form;
// - otherwise `after` with the inserted part cut to its longest beginning whose characters
//   all have such a form and fit, as a paste into a full box keeps what fits;
// - nothing (the edit is refused) when not one inserted character can stay.
std::optional<TLimitedText> LimitAnsiEdit(std::u16string_view before, std::u16string_view after,
                                          std::size_t maxBytes);

// Bytes the text takes in code page 936 (a character without a form counts as one '?').
std::size_t AnsiByteCount(std::u16string_view text);
