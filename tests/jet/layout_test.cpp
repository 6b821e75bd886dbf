// Byte layouts against rows and pages taken from Access-made files, and the page-level
// pieces (maps, multi-page definitions, row packing) at their limits.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/bytes_le.h"
#include "jet/row_encoder.h"
#include "jet/row_pages.h"
#include "jet/table_definition.h"
#include "jet/table_layout.h"
#include "jet/usage_map.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

jet::TTableLayout IdTitleContent() {
    using namespace jet;
    return MakeLayout({{u"ID", kTypeLong, kFlagFixed | kFlagUpdatable, 4},
                       {u"TITLE", kTypeText, kFlagUpdatable, 510},
                       {u"CONTENT", kTypeMemo, kFlagUpdatable, 0}});
}

TEST(EncodeRow, MatchesTheReferenceRow) {
    // ID 2, TITLE NULL, CONTENT a 1002-byte value on page 8 row 0.
    const Bytes id = {0x02, 0x00, 0x00, 0x00};
    const Bytes memo = {0xEA, 0x03, 0x00, 0x40, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    const std::array<jet::TCell, 3> cells = {jet::TCell{true, id}, jet::TCell{false, {}},
                                             jet::TCell{true, memo}};
    Bytes row;
    jet::EncodeRow(IdTitleContent(), cells, row);
    const Bytes expected = {0x03, 0x00, 0x02, 0x00, 0x00, 0x00, 0xEA, 0x03, 0x00,
                            0x40, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x12, 0x00, 0x06, 0x00, 0x06, 0x00, 0x02, 0x00, 0x05};
    EXPECT_EQ(row, expected);
}

TEST(EncodeRow, FixedColumnsOnlyHaveNoVariableSection) {
    using namespace jet;
    const TTableLayout layout = MakeLayout({{u"A", kTypeLong, kFlagFixed, 4}});
    const Bytes a = {0x01, 0x00, 0x00, 0x00};
    const std::array<TCell, 1> cells = {TCell{true, a}};
    Bytes row;
    EncodeRow(layout, cells, row);
    EXPECT_EQ(row, (Bytes{0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01}));
}

struct TMapCase {
    const char* Name;
    std::vector<uint32_t> Pages;
    std::size_t MaxInline;
    unsigned char Type;
};

class UsageMap : public testing::TestWithParam<TMapCase> {};

TEST_P(UsageMap, ListsExactlyThePages) {
    jet::TPageStore store;
    store.Allocate(3);
    const Bytes row = jet::BuildUsageMap(store, GetParam().Pages, GetParam().MaxInline);
    EXPECT_EQ(row[0], GetParam().Type);
    EXPECT_EQ(jet::ReadUsageMap(store.Bytes(), row), GetParam().Pages);
}

std::vector<uint32_t> Range(uint32_t from, uint32_t to, uint32_t step = 1) {
    std::vector<uint32_t> v;
    for (uint32_t p = from; p < to; p += step) {
        v.push_back(p);
    }
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Jet, UsageMap,
    testing::Values(TMapCase{"Empty", {}, jet::kMaxInlineBitmap, 0},
                    TMapCase{"OnePage", {7}, jet::kMaxInlineBitmap, 0},
                    TMapCase{"FarFromZero", {70001, 70002, 70100}, jet::kMaxInlineBitmap, 0},
                    TMapCase{"Wide", Range(9, 31000, 3), jet::kMaxInlineBitmap, 0},
                    // Past the inline limit: bitmap pages, across two of them.
                    TMapCase{"BitmapPages", {5, 6, 32735, 32736, 40000}, 64, 1}),
    [](const testing::TestParamInfo<TMapCase>& p) { return std::string(p.param.Name); });

TEST(TableDefinition, LongDefinitionContinuesOnLinkedPages) {
    using namespace jet;
    std::vector<TColumnDef> columns;
    for (int i = 0; i < 255; ++i) {
        const std::string digits = std::to_string(i);
        columns.push_back({u"一个相当长的栏名" + std::u16string(digits.begin(), digits.end()),
                           kTypeText, kFlagUpdatable, 20});
    }
    const TTableLayout layout = MakeLayout(columns);
    TTableDefinition def;
    def.Layout = &layout;
    def.RowCount = 3;
    def.UsedMap = PageRow(9, 0);
    def.FreeMap = PageRow(9, 1);
    const Bytes stream = BuildTableDefinition(def);
    ASSERT_GT(stream.size(), 2 * kPageSize);
    EXPECT_EQ(GetU32(stream, 0x08), stream.size());

    TPageStore store;
    const uint32_t first = store.Allocate();
    StoreTableDefinition(store, first, stream);
    // Join as readers do: the first page whole, then each next page without its header.
    Bytes joined;
    for (uint32_t page = first; page != 0 || joined.empty();) {
        const auto bytes = store.Page(page);
        ASSERT_EQ(bytes[0], 0x02);
        joined.insert(joined.end(), bytes.begin() + (joined.empty() ? 0 : 8), bytes.end());
        page = GetU32(bytes, 4);
    }
    joined.resize(stream.size());
    for (std::size_t i = 8; i < stream.size(); ++i) { // bytes 2-7 are per page
        ASSERT_EQ(joined[i], stream[i]) << "offset " << i;
    }
}

TEST(RowPages, PacksRowsDownwardsAndOpensNewPages) {
    jet::TPageStore store;
    store.Allocate();
    jet::TRowPages rows(store, 5);
    const Bytes big(3000, 0xAB);
    const Bytes small(10, 0xCD);
    EXPECT_EQ(rows.Add(big), jet::PageRow(1, 0));
    EXPECT_EQ(rows.Add(small), jet::PageRow(1, 1));
    EXPECT_EQ(rows.Add(big), jet::PageRow(2, 0)); // no room left on page 1
    for (unsigned i = 1; i < jet::kMaxRowsPerPage; ++i) {
        ASSERT_EQ(rows.Add(Bytes(1, 0)), jet::PageRow(2, i));
    }
    EXPECT_EQ(rows.Add(Bytes(1, 0)), jet::PageRow(3, 0)); // row numbers are one byte
    rows.Finish();
    EXPECT_EQ(rows.Pages(), (std::vector<uint32_t>{1, 2, 3}));

    const auto page1 = store.Page(1);
    EXPECT_EQ(jet::GetU32(page1, 4), 5u);
    EXPECT_EQ(jet::GetU16(page1, 12), 2u);
    EXPECT_EQ(jet::GetU16(page1, 14), 4096u - 3000);
    EXPECT_EQ(jet::GetU16(page1, 16), 4096u - 3010);
    EXPECT_EQ(jet::GetU16(page1, 2), 4096u - 3010 - 14 - 4); // free space
    EXPECT_THROW(rows.Add(Bytes(jet::kMaxRowSize + 1, 0)), std::length_error);
}

} // namespace
