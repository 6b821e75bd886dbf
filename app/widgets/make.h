// Creating the screen's panels, labels and panel buttons: parent first, then position and
// size, then the other settings.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/widgets/label.h"
#include "app/widgets/panel.h"

#include <QColor>
#include <QRect>
#include <cstdint>
#include <functional>
#include <string>

class QFont;

TPanel* NewPanel(QWidget* parent, const QRect& geometry, const QColor& color,
                 TBevelCut inner = TBevelCut::bvNone, TBevelCut outer = TBevelCut::bvNone,
                 int bevelWidth = 1, int borderWidth = 0);

// A transparent label showing `textAnsi` (code page 936).
TLabel* NewLabel(QWidget* parent, const QRect& geometry, Qt::Alignment alignment, bool wordWrap,
                 const QFont& font, const QColor& fontColor, const std::string& textAnsi);

// The panel of a panel button: inner bevel raised, outer lowered, 1 pixel, the button colour,
// the hand pointer, no keyboard focus.
TPanel* NewPanelButton(QWidget* parent, const QRect& geometry);

// The caption label filling a panel button: centred both ways, bold, the caption colour.
TLabel* NewPanelButtonCaption(TPanel* button, int points, const std::string& captionAnsi);

// The panel and its caption run the same handler, so a click anywhere on the button counts.
void SetPanelButtonClick(TPanel* button, TLabel* caption, const std::function<void()>& onClick);

// Colour values of the panel buttons.
inline constexpr uint32_t kPanelButtonColor = 10534620; // (220, 190, 160)
inline constexpr uint32_t kPanelCaptionColor = 7740;    // (60, 30, 0)
