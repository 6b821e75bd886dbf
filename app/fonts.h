// The screen's font face and point sizes.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// The face every text of the main screen, the poem panel and the word dialogs asks for.
inline constexpr const char* kScreenFaceUtf8 = "楷体_GB2312";

// Pixels of a point size at the screen's design resolution of 96 dots per inch.
int PointsToPixels(int points);

// The screen face at a point size. The size is fixed in pixels, so every text fits its
// control as designed whatever resolution the display reports. The face resolves to an
// installed Kai face (AR PL KaitiM GB, then AR PL UKai CN) where it is not installed itself.
QFont ScreenFont(int points, bool bold = false);

// Registers the Kai faces that stand in for the screen face; ScreenFont calls it.
void RegisterScreenFace();

// The main window's own font, which controls without a font of their own inherit:
// "MS Sans Serif" of 11 pixels (8 points at 96 dots per inch).
QFont WindowDefaultFont();
