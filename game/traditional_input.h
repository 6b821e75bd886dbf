// Lines and keywords typed in traditional characters, checked as their simplified form.
//
// The conversion maps some characters that simplified text uses as well (乾 in 乾坤, 於 as a
// name, 彷 in 彷徨), so the form as typed always comes first: the simplified form is taken only
// where the typed one would not do.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/answer_check.h"

#include <functional>
#include <string>
#include <string_view>

// UTF-8 text with traditional characters turned into simplified ones; the text unchanged
// when the conversion tables cannot be loaded.
std::string SimplifiedUtf8(std::string_view utf8);

// The same for text in code page 936.
std::string SimplifiedAnsi(std::string_view ansi);

// False when the conversion tables could not be loaded (the option then changes nothing).
bool TraditionalConversionAvailable();

// The form of a submitted line that goes to the checks: the line as typed, unless its
// simplified form gets further through them (accepted, or refused by a later test).
const std::string&
PreferredAnswerForm(const std::string& typed, const std::string& simplified,
                    const std::function<TAnswerVerdict(const std::string&)>& verdictOf);

// The keyword to use: as typed when it differs from nothing or occurs in the poems (a
// character of simplified text that the tables map, such as 乾), otherwise the simplified form.
const std::string& PreferredKeywordForm(const std::string& typed, const std::string& simplified,
                                        const std::function<bool(const std::string&)>& occurs);
