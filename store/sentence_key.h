// The key under which two sentences count as the same sentence said in a game: letter case
// is folded (Latin, full-width, Greek, Cyrillic and other letters with a case pair in code
// page 936), everything else stays byte for byte. So "ABC" and "abc" share a key, "ＡＢＣ"
// and "ａｂｃ" too, "A" and "Ａ" do not, and two distinct Chinese texts never do.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Length in bytes of the character at pos: a byte below 0x80 is one character, a byte of
// 0x80 or above takes the next byte with it (a lone last byte is a character of its own).
inline size_t CharLengthAt(std::string_view text, size_t pos) {
    return (static_cast<unsigned char>(text[pos]) < 0x80 || pos + 1 >= text.size()) ? 1 : 2;
}

// The characters of text, in order, as views into it.
inline std::vector<std::string_view> CharsOf(std::string_view text) {
    std::vector<std::string_view> chars;
    for (size_t pos = 0; pos < text.size();) {
        const size_t len = CharLengthAt(text, pos);
        chars.push_back(text.substr(pos, len));
        pos += len;
    }
    return chars;
}

// The folded key of a text (same length as the text).
std::string SentenceKey(std::string_view text);

// Appends the folded key of text to out; for callers that reuse a buffer.
void AppendSentenceKey(std::string_view text, std::string& out);

// A 64-bit hash of bytes (used on keys).
uint64_t HashBytes(std::string_view bytes);

// HashBytes(SentenceKey(text)), without making the key.
uint64_t HashSentenceKey(std::string_view text);
