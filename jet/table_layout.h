// Column descriptors of a table definition and the row layout they imply.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jet {

// Column type codes as stored in the table definition.
enum : unsigned char {
    kTypeInteger = 0x03,
    kTypeLong = 0x04,
    kTypeDate = 0x08,
    kTypeBinary = 0x09,
    kTypeText = 0x0A,
    kTypeOle = 0x0B,
    kTypeMemo = 0x0C,
};

// Descriptor flags.
enum : unsigned char {
    kFlagFixed = 0x01,
    kFlagUpdatable = 0x02, // set by Access on every ordinary column
    kFlagSystem = 0x10,    // seen on the catalog's columns
};

struct TColumnDef {
    std::u16string Name;
    unsigned char Type = 0;
    unsigned char Flags = 0;
    uint16_t Length = 0; // bytes: 4 for Long, 2 x characters for Text, 0 for Memo

    // Filled in by MakeLayout.
    uint16_t Number = 0;
    uint16_t VarIndex = 0; // variable columns: their index; fixed ones: variable columns before
    uint16_t FixedOffset = 0;

    bool Fixed() const { return (Flags & kFlagFixed) != 0; }
    bool LongValue() const { return Type == kTypeMemo || Type == kTypeOle; }
};

struct TTableLayout {
    std::vector<TColumnDef> Columns; // in column-number order
    uint16_t VarCount = 0;
    uint16_t FixedSize = 0;
};

// Numbers the columns in the given order, places fixed columns back to back and gives
// variable columns their indexes.
TTableLayout MakeLayout(std::vector<TColumnDef> columns);

} // namespace jet
