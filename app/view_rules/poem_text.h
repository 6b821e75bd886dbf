// The texts the poem panel shows, made from a poem's fields (code page 936, no Qt).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// "《" + Title + "》".
std::string PoemTitleCaption(std::string_view title);

// "【" + trimmed Dynasty + "】" + Author, or Author alone when Dynasty is empty.
std::string PoemAuthorLine(std::string_view author, std::string_view dynasty);

// Cuts a poem's text into display lines: a line ends after each sentence mark (the ASCII
// marks ! , . : ; ? and the two-byte marks of IsSentenceBreak) and at each line break, which
// is dropped. No line is empty; a lone lead byte at the end is dropped.
std::vector<std::string> CutDisplayLines(std::string_view content);

// The display lines joined by CR LF, nothing after the last.
std::string PoemDisplayText(std::string_view content);
