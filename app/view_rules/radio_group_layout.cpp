// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view_rules/radio_group_layout.h"

#include <algorithm>

std::vector<TItemRect> RadioGroupItemRects(int groupWidth, int groupHeight, int itemCount,
                                           int columns, int textHeight) {
    std::vector<TItemRect> rects;
    if (itemCount <= 0) {
        return rects;
    }
    columns = std::max(columns, 1);
    const int perColumn = (itemCount + columns - 1) / columns;
    const int itemWidth = (groupWidth - 10) / columns;
    // The space under the caption, less a small bottom margin, shared out evenly; what does
    // not divide goes half above the first item.
    const int space = groupHeight - textHeight - 5;
    const int itemHeight = space / perColumn;
    const int topMargin = textHeight + 1 + (space % perColumn) / 2;
    rects.reserve(static_cast<size_t>(itemCount));
    for (int i = 0; i < itemCount; ++i) {
        rects.push_back(TItemRect{(i / perColumn) * itemWidth + 8,
                                  (i % perColumn) * itemHeight + topMargin, itemWidth, itemHeight});
    }
    return rects;
}
