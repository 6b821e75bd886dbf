// The pinyin of a character of code page 936, tone ignored, as ICU's Han-Latin
// transliterator reads it (one reading per character). The table is made by the build.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

// A number per syllable (the same number for 窗 and 床); 0 for anything that is not a
// two-byte Han character.
uint16_t PinyinKey(std::string_view ch);

// The syllable in lower-case ASCII ("chuang"); empty where PinyinKey is 0.
std::string_view PinyinText(std::string_view ch);

// True when both are Han characters read alike.
bool SamePinyin(std::string_view a, std::string_view b);
