// Setting apart, on the screen, the characters that made a sentence fit: the title colour
// and bold, in the text's own face. Only the drawing changes; the texts stay plain.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/sentence_tests.h"

#include <QList>
#include <QTextCharFormat>
#include <QTextLayout>
#include <functional>
#include <string_view>
#include <vector>

class QPlainTextEdit;

// The title colour (139, 24, 24), bold.
QTextCharFormat FittingCharFormat();

// Byte spans of a code page 936 text as ranges of its UTF-16 form, moved on by offset.
QList<QTextLayout::FormatRange> FittingRanges(std::string_view ansi,
                                              const std::vector<TCharSpan>& spans, int offset = 0);

// Gives the last line of the history box its marks (none clears them). The marks are drawn
// while enabled() says so; they go with the line when the box is cleared.
void MarkLastHistoryLine(QPlainTextEdit* memo, const QList<QTextLayout::FormatRange>& ranges,
                         const std::function<bool()>& enabled);
