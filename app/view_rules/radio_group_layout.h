// Where a radio group places its items: spread evenly over the group's height below the
// caption, one column after another, as the classic Windows radio group does.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

struct TItemRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// Rectangles of the items in the group's own coordinates. textHeight is the height of a line
// of the group's font (its caption takes that much at the top).
std::vector<TItemRect> RadioGroupItemRects(int groupWidth, int groupHeight, int itemCount,
                                           int columns, int textHeight);
