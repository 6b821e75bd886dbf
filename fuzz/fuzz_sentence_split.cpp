// Sentence splitting on any bytes: every sentence is five or seven two-byte characters, none
// of them a break, and the count matches the sentences appended. (One-byte characters that
// are not breaks are dropped, so a sentence need not occur in the text as it stands.)
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/sentence_split.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TStrArray sentences;
    int count = -1;
    SplitSentences(text, sentences, count);
    if (count < 0 || static_cast<size_t>(count) != sentences.size()) {
        std::abort();
    }
    for (const std::string& s : sentences) {
        if (s.size() != 10 && s.size() != 14) {
            std::abort();
        }
        for (size_t i = 0; i < s.size(); i += 2) {
            const auto lead = static_cast<unsigned char>(s[i]);
            const auto trail = static_cast<unsigned char>(s[i + 1]);
            if (lead < 0x80 || IsSentenceBreak(lead, trail)) {
                std::abort();
            }
        }
    }
    // Appending to a filled array keeps what was there.
    TStrArray again = sentences;
    int second = 0;
    SplitSentences(text, again, second);
    if (second != count || again.size() != 2 * sentences.size()) {
        std::abort();
    }
    return 0;
}
