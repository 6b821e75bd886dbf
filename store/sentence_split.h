// Cutting a poem text (code page 936) into its five- and seven-character sentences.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/poem_record.h"

#include <cstddef>
#include <string_view>

// True for the six one-byte sentence marks ! , . : ; ? (the poem panel ends a line after
// them; the splitter also breaks at white space).
bool IsAsciiSentenceMark(unsigned char b);

// True for the fifteen two-byte characters that end a clause.
bool IsSentenceBreak(unsigned char lead, unsigned char trail);

// Appends the sentences of Text to Sentences (passed in empty) and sets Count to their number.
void SplitSentences(std::string_view Text, TStrArray& Sentences, int& Count);
// The same into a record's packed list.
void SplitSentences(std::string_view Text, TSentenceList& Sentences, int& Count);

// Calls sink(sentence, start) for every sentence of text in order: the sentence's bytes and
// the position in text of its first character. The sentence is text.substr(start,
// sentence.size()) unless one-byte characters that are not breaks sat between its characters
// (they are dropped). The view is valid only during the call. Returns the number of sentences.
template <typename TSink> int ForEachSentenceOf(std::string_view text, TSink&& sink);

// --- implementation ---

namespace sentence_split_detail {

// The ASCII marks, and the white space that also ends a clause when splitting.
inline bool IsOneByteBreak(unsigned char b) {
    return IsAsciiSentenceMark(b) || b == 9 || b == 10 || b == 13 || b == ' ';
}

} // namespace sentence_split_detail

// The clause is kept only while it can still become a sentence (at most seven characters),
// so a long unpunctuated stretch costs no copying.
template <typename TSink> int ForEachSentenceOf(std::string_view text, TSink&& sink) {
    int count = 0;
    char clause[14];
    int n = 0;
    size_t start = 0;
    auto close = [&] {
        if (n == 5 || n == 7) {
            sink(std::string_view(clause, static_cast<size_t>(n) * 2), start);
            ++count;
        }
        n = 0;
    };
    size_t pos = 0;
    const size_t len = text.size();
    while (pos < len) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            if (sentence_split_detail::IsOneByteBreak(b)) {
                close();
            }
            ++pos;
        } else if (pos + 1 == len) {
            ++pos; // a lone lead byte at the end has no character to form
        } else {
            const auto t = static_cast<unsigned char>(text[pos + 1]);
            if (IsSentenceBreak(b, t)) {
                close();
            } else {
                if (n == 0) {
                    start = pos;
                }
                if (n < 7) {
                    clause[2 * n] = text[pos];
                    clause[2 * n + 1] = text[pos + 1];
                }
                if (n < 8) {
                    ++n; // eight or more is as good as too long
                }
            }
            pos += 2;
        }
    }
    close();
    return count;
}
