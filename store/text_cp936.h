// Code page 936 (GBK) text: every text inside the program is a byte string in this code page.
// Conversion happens only at the borders: database values and the screen.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// UTF-16 to code page 936 as Windows maps it; a character without a form becomes '?'.
std::string WideToAnsi(std::u16string_view wide);
// The same into out, whose room is kept for the next value (a reader converts many).
void WideToAnsi(std::u16string_view wide, std::string& out);

// UTF-8 to code page 936, same rules (drivers that deliver UTF-8, data files, tests).
std::string Utf8ToAnsi(std::string_view utf8);

// Code page 936 back to UTF-16 / UTF-8 (for the screen and for tests).
std::u16string AnsiToWide(std::string_view ansi);
std::string AnsiToUtf8(std::string_view ansi);

// UTF-8 and UTF-16 into each other; what is malformed becomes U+FFFD.
std::u16string Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::u16string_view wide);

// Removes leading and trailing bytes of value 32 or less (spaces and control characters).
std::string TrimBytes(std::string_view text);
