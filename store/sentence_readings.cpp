// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/sentence_readings.h"

#include "store/sentence_split.h"

namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

int ReadingDifferences(std::string_view sentence, std::string_view reading) {
    if (sentence.size() != reading.size() || sentence.size() % 2 != 0) {
        return -1;
    }
    int differences = 0;
    for (size_t pos = 0; pos < sentence.size(); pos += 2) {
        const auto a0 = static_cast<unsigned char>(sentence[pos]);
        const auto b0 = static_cast<unsigned char>(reading[pos]);
        const auto b1 = static_cast<unsigned char>(reading[pos + 1]);
        // Every character of both is a two-byte character that does not end a clause, as
        // SplitSentences cuts them; a '?' from a character with no code page 936 form fails
        // here (or in the length).
        if (a0 < 0x80 || b0 < 0x80 || IsSentenceBreak(b0, b1)) {
            return -1;
        }
        if (sentence.compare(pos, 2, reading, pos, 2) != 0) {
            ++differences;
        }
    }
    return differences;
}

namespace readings_detail {

bool SplitEntry(std::string_view entry, std::string_view& sentence, std::string_view& reading) {
    const size_t tab = entry.find('\t');
    if (tab == std::string_view::npos || entry.find('\t', tab + 1) != std::string_view::npos) {
        return false;
    }
    sentence = TrimBlanks(entry.substr(0, tab));
    reading = TrimBlanks(entry.substr(tab + 1));
    return true;
}

} // namespace readings_detail
