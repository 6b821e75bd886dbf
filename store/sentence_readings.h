// Readings of a poem's sentences: the other forms of a line that editions and players use.
// A poem table may carry them as one text per poem, entries separated by "\n", each
// "<sentence>\t<reading>" (code page 936 once read). An entry counts only when its sentence is
// one of the poem's sentences and its reading keeps the length, is made of characters a
// sentence may hold, and differs in one or two characters; anything else is skipped, so a
// malformed entry never stops a load.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

// Characters in which two texts of equal length differ, or -1 when they are not two
// sentences of the same shape (other length, or not made of two-byte characters).
int ReadingDifferences(std::string_view sentence, std::string_view reading);

// Calls sink(sentenceIndex, reading) for each usable entry of text, in order; sentenceIndex is
// the first of sentences equal to the entry's sentence. sentences is any range of texts.
template <typename TSentences, typename TSink>
void ForEachReading(std::string_view text, const TSentences& sentences, TSink&& sink);

namespace readings_detail {

// The entry with blanks and control characters at both ends of each part removed; false
// when it is not two parts separated by one tab.
bool SplitEntry(std::string_view entry, std::string_view& sentence, std::string_view& reading);

} // namespace readings_detail

template <typename TSentences, typename TSink>
void ForEachReading(std::string_view text, const TSentences& sentences, TSink&& sink) {
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view sentence;
        std::string_view reading;
        if (readings_detail::SplitEntry(text.substr(from, end - from), sentence, reading)) {
            const int differences = ReadingDifferences(sentence, reading);
            if (differences >= 1 && differences <= 2) {
                size_t i = 0;
                for (std::string_view s : sentences) {
                    if (s == sentence) {
                        sink(i, reading);
                        break;
                    }
                    ++i;
                }
            }
        }
        from = end + 1;
    }
}
