// Marks on the poem panel's text: the characters that made the shown sentence fit, drawn in
// the title colour and bold. The label keeps its plain text, its size and its line cutting.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/sentence_tests.h"

#include <QList>
#include <QTextLayout>
#include <string>

class QLabel;

// Marks, in the text the label shows now, the fitting characters of every place that holds
// sentence. A later text (the next poem) is drawn plain until marked again.
void MarkPoemSentence(QLabel* label, const std::string& sentence, const TRule& rule);

// Removes the marks.
void ClearPoemMarks(QLabel* label);

// The marks the label draws now (empty when it draws its text plain).
QList<QTextLayout::FormatRange> PoemMarks(const QLabel* label);
