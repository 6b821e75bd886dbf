// Display-line cutting on any bytes: no line is empty or holds a line break, and the joined
// text is the lines with CR LF between them.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view_rules/poem_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = CutDisplayLines(text);
    std::string joined;
    size_t bytes = 0;
    for (const std::string& line : lines) {
        if (line.empty()) {
            std::abort();
        }
        // A line break byte may only appear as the trail byte of a two-byte character.
        for (size_t i = 0; i < line.size(); ++i) {
            const auto b = static_cast<unsigned char>(line[i]);
            if (b >= 0x80) {
                ++i;
            } else if (b == '\n' || b == '\r') {
                std::abort();
            }
        }
        bytes += line.size();
        if (!joined.empty()) {
            joined += "\r\n";
        }
        joined += line;
    }
    if (bytes > size || PoemDisplayText(text) != joined) {
        std::abort();
    }
    PoemTitleCaption(text);
    PoemAuthorLine(text.substr(0, size / 2), text.substr(size / 2));
    return 0;
}
