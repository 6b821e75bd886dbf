// Encodes one row of a Jet 4 table: column count, fixed area, variable data, end offset,
// variable offsets (last first), variable count, null mask.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "jet/table_layout.h"

#include <cstddef>
#include <span>
#include <vector>

namespace jet {

struct TCell {
    bool Present = false;                 // false = NULL
    std::span<const unsigned char> Bytes; // fixed columns: exactly their length
};

// Size of a row whose variable columns hold varBytes bytes in all.
std::size_t RowSize(const TTableLayout& layout, std::size_t varBytes);

// Replaces out with the row. cells are in column-number order.
void EncodeRow(const TTableLayout& layout, std::span<const TCell> cells,
               std::vector<unsigned char>& out);

} // namespace jet
