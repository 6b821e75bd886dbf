// Table definition (TDEF) pages: the header, column descriptors, column names and
// long-value column maps, as one byte stream cut across as many pages as it needs.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "jet/page_store.h"
#include "jet/table_layout.h"

#include <cstdint>
#include <vector>

namespace jet {

inline constexpr unsigned char kTableTypeUser = 0x4E;
inline constexpr unsigned char kTableTypeSystem = 0x53;

struct TLongValueMaps {
    uint16_t Column = 0;
    uint32_t UsedMap = 0; // row pointers
    uint32_t FreeMap = 0;
};

struct TTableDefinition {
    const TTableLayout* Layout = nullptr;
    unsigned char TableType = kTableTypeUser;
    uint32_t RowCount = 0;
    uint32_t UsedMap = 0; // row pointer of the map of the table's data pages
    uint32_t FreeMap = 0; // row pointer of the map of its pages with room
    std::vector<TLongValueMaps> LongValueMaps;
};

// The definition as one stream, first page header included.
std::vector<unsigned char> BuildTableDefinition(const TTableDefinition& def);

// Writes the stream to firstPage and, when it is longer than a page, to continuation
// pages allocated from store.
void StoreTableDefinition(TPageStore& store, uint32_t firstPage,
                          const std::vector<unsigned char>& stream);

} // namespace jet
