// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view_rules/poem_text.h"

#include "store/sentence_split.h"
#include "store/text_cp936.h"

std::string PoemTitleCaption(std::string_view title) {
    std::string caption = "\xA1\xB6"; // 《
    caption += title;
    caption += "\xA1\xB7"; // 》
    return caption;
}

std::string PoemAuthorLine(std::string_view author, std::string_view dynasty) {
    if (dynasty.empty()) {
        return std::string(author);
    }
    std::string line = "\xA1\xBE"; // 【
    line += TrimBytes(dynasty);
    line += "\xA1\xBF"; // 】
    line += author;
    return line;
}

std::vector<std::string> CutDisplayLines(std::string_view content) {
    std::vector<std::string> lines;
    std::string line;
    auto close = [&] {
        lines.push_back(line);
        line.clear();
    };
    const size_t n = content.size();
    for (size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(content[i]);
        if (b < 128) {
            if (IsAsciiSentenceMark(b)) {
                line += static_cast<char>(b);
                close();
            } else if (b == '\n' || b == '\r') {
                if (!line.empty()) {
                    close();
                }
            } else {
                line += static_cast<char>(b);
            }
            continue;
        }
        if (i + 1 >= n) {
            break; // a lone lead byte at the end
        }
        const auto trail = static_cast<unsigned char>(content[i + 1]);
        line += static_cast<char>(b);
        line += static_cast<char>(trail);
        ++i;
        if (IsSentenceBreak(b, trail)) {
            close();
        }
    }
    if (!line.empty()) {
        close();
    }
    return lines;
}

std::string PoemDisplayText(std::string_view content) {
    std::string text;
    for (const std::string& line : CutDisplayLines(content)) {
        if (!text.empty()) {
            text += "\r\n";
        }
        text += line;
    }
    return text;
}
