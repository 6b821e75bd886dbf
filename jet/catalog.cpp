// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/catalog.h"

#include "jet/bytes_le.h"
#include "jet/jet_text.h"
#include "jet/row_encoder.h"

#include <array>
#include <bit>
#include <cstring>

namespace jet {

namespace {

constexpr unsigned char kFixed = kFlagSystem | kFlagUpdatable | kFlagFixed;
constexpr unsigned char kVariable = kFlagSystem | kFlagUpdatable;
constexpr unsigned char kOwnerFlags = 0x32; // as Access marks the Owner column

// Column numbers of the values the catalog rows carry.
enum CatalogColumn : std::size_t {
    kId = 0,
    kParentId = 1,
    kName = 2,
    kType = 3,
    kDateCreate = 4,
    kDateUpdate = 5,
    kFlags = 7,
};

} // namespace

TTableLayout CatalogLayout() {
    const auto col = [](const char16_t* name, unsigned char type, unsigned char flags,
                        uint16_t length) {
        TColumnDef c;
        c.Name = name;
        c.Type = type;
        c.Flags = flags;
        c.Length = length;
        return c;
    };
    return MakeLayout({
        col(u"Id", kTypeLong, kFixed, 4),
        col(u"ParentId", kTypeLong, kFixed, 4),
        col(u"Name", kTypeText, kVariable, 510),
        col(u"Type", kTypeInteger, kFixed, 2),
        col(u"DateCreate", kTypeDate, kFixed, 8),
        col(u"DateUpdate", kTypeDate, kFixed, 8),
        col(u"Owner", kTypeBinary, kOwnerFlags, 510),
        col(u"Flags", kTypeLong, kFixed, 4),
        col(u"Database", kTypeMemo, kVariable, 0),
        col(u"Connect", kTypeMemo, kVariable, 0),
        col(u"ForeignName", kTypeText, kVariable, 510),
        col(u"RmtInfoShort", kTypeBinary, kVariable, 510),
        col(u"RmtInfoLong", kTypeOle, kVariable, 0),
        col(u"Lv", kTypeOle, kVariable, 0),
        col(u"LvProp", kTypeOle, kVariable, 0),
        col(u"LvModule", kTypeOle, kVariable, 0),
        col(u"LvExtra", kTypeOle, kVariable, 0),
    });
}

void EncodeCatalogRow(const TTableLayout& layout, const TCatalogEntry& entry, double creationDate,
                      std::vector<unsigned char>& out) {
    std::array<unsigned char, 4> id{}, parent{}, flags{};
    std::array<unsigned char, 2> type{};
    std::array<unsigned char, 8> date{};
    PutU32(id, 0, entry.Id);
    PutU32(parent, 0, entry.ParentId);
    PutU32(flags, 0, entry.Flags);
    PutU16(type, 0, entry.Type);
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(date.data(), &creationDate, sizeof creationDate);
    const std::vector<unsigned char> name = EncodeJetText(entry.Name);

    std::vector<TCell> cells(layout.Columns.size());
    cells[kId] = {true, id};
    cells[kParentId] = {true, parent};
    cells[kName] = {true, name};
    cells[kType] = {true, type};
    cells[kDateCreate] = {true, date};
    cells[kDateUpdate] = {true, date};
    cells[kFlags] = {true, flags};
    EncodeRow(layout, cells, out);
}

} // namespace jet
