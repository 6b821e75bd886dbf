// The catalog table MSysObjects, through which readers find every table by name.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "jet/table_layout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jet {

inline constexpr uint32_t kCatalogPage = 2; // readers look for its definition here

// Object types and flags as Access keeps them.
inline constexpr uint16_t kObjectTable = 1;
inline constexpr uint16_t kObjectContainer = 3;
inline constexpr uint32_t kFlagsSystemObject = 0x80000000u;
inline constexpr uint32_t kTablesContainerId = 0x0F000001u;
inline constexpr uint32_t kRootContainerId = 0x0F000000u;

struct TCatalogEntry {
    uint32_t Id = 0; // for tables: the page of their definition
    uint32_t ParentId = 0;
    std::u16string Name;
    uint16_t Type = 0;
    uint32_t Flags = 0;
};

// The 17 columns Access gives MSysObjects.
TTableLayout CatalogLayout();

// One catalog row; both dates are creationDate, the other columns NULL.
void EncodeCatalogRow(const TTableLayout& layout, const TCatalogEntry& entry, double creationDate,
                      std::vector<unsigned char>& out);

} // namespace jet
