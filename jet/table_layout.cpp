// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/table_layout.h"

#include <stdexcept>

namespace jet {

TTableLayout MakeLayout(std::vector<TColumnDef> columns) {
    if (columns.empty() || columns.size() > 255) {
        throw std::invalid_argument("a table needs 1 to 255 columns");
    }
    TTableLayout layout;
    unsigned fixed = 0;
    uint16_t vars = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        TColumnDef& c = columns[i];
        c.Number = static_cast<uint16_t>(i);
        c.VarIndex = vars;
        if (c.Fixed()) {
            c.FixedOffset = static_cast<uint16_t>(fixed);
            fixed += c.Length;
        } else {
            c.FixedOffset = 0;
            ++vars;
        }
    }
    if (fixed > 0xFFFF) {
        throw std::invalid_argument("fixed-length columns too large for one row");
    }
    layout.Columns = std::move(columns);
    layout.VarCount = vars;
    layout.FixedSize = static_cast<uint16_t>(fixed);
    return layout;
}

} // namespace jet
