// Colour values of the form 0x00BBGGRR and the palette roles the screen's widgets paint with.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <cstdint>

class QWidget;

// 0x00BBGGRR (given in decimal in the screen's tables) to a QColor.
QColor TColorToQColor(uint32_t value);

// The widget's own colour: panels, opaque labels, edit and memo backgrounds. Set for every
// colour group, so a disabled control keeps its look.
void SetControlColor(QWidget* widget, const QColor& color);

// The colour of the widget's text, for every colour group.
void SetFontColor(QWidget* widget, const QColor& color);
