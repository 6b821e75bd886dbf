// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/row_encoder.h"

#include "jet/bytes_le.h"

#include <algorithm>
#include <stdexcept>

namespace jet {

std::size_t RowSize(const TTableLayout& layout, std::size_t varBytes) {
    const std::size_t n = layout.Columns.size();
    std::size_t size = 2 + layout.FixedSize + (n + 7) / 8;
    if (layout.VarCount > 0) {
        size += varBytes + 2 + 2 * static_cast<std::size_t>(layout.VarCount) + 2;
    }
    return size;
}

void EncodeRow(const TTableLayout& layout, std::span<const TCell> cells,
               std::vector<unsigned char>& out) {
    const std::size_t n = layout.Columns.size();
    if (cells.size() != n) {
        throw std::invalid_argument("row has the wrong number of cells");
    }
    std::size_t varBytes = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!layout.Columns[i].Fixed() && cells[i].Present) {
            varBytes += cells[i].Bytes.size();
        }
    }
    const std::size_t size = RowSize(layout, varBytes);
    if (size > 0xFFFF) {
        throw std::length_error("row too long");
    }
    out.assign(size, 0);
    PutU16(out, 0, static_cast<unsigned>(n));

    const std::size_t maskAt = size - (n + 7) / 8;
    for (std::size_t i = 0; i < n; ++i) {
        const TColumnDef& c = layout.Columns[i];
        if (cells[i].Present) {
            out[maskAt + i / 8] = static_cast<unsigned char>(out[maskAt + i / 8] | (1u << (i % 8)));
        }
        if (c.Fixed() && cells[i].Present) {
            if (cells[i].Bytes.size() != c.Length) {
                throw std::invalid_argument("fixed column value of the wrong size");
            }
            std::copy(cells[i].Bytes.begin(), cells[i].Bytes.end(),
                      out.begin() + 2 + c.FixedOffset);
        }
    }
    if (layout.VarCount == 0) {
        return;
    }

    // Variable data in index order; the offsets sit before the count, last column first.
    std::size_t at = 2 + static_cast<std::size_t>(layout.FixedSize);
    const std::size_t countAt = maskAt - 2;
    PutU16(out, countAt, layout.VarCount);
    for (std::size_t i = 0; i < n; ++i) {
        const TColumnDef& c = layout.Columns[i];
        if (c.Fixed()) {
            continue;
        }
        PutU16(out, countAt - 2 - 2 * static_cast<std::size_t>(c.VarIndex),
               static_cast<unsigned>(at));
        if (cells[i].Present) {
            std::copy(cells[i].Bytes.begin(), cells[i].Bytes.end(),
                      out.begin() + static_cast<std::ptrdiff_t>(at));
            at += cells[i].Bytes.size();
        }
    }
    PutU16(out, countAt - 2 - 2 * static_cast<std::size_t>(layout.VarCount),
           static_cast<unsigned>(at)); // end of the variable data
}

} // namespace jet
