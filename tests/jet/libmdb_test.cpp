// Files the writer makes, read in-process through libmdb as the game's loader reads them:
// bound columns, values as text, long memos with a larger bind size.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jet_writer.h"
#include "tests/jet/external_readers.h"

#include <gtest/gtest.h>

#include <mdbtools.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBindSize = 1 << 20;

// Every row of a table as libmdb gives it (NULL and "" both as "").
std::vector<std::vector<std::string>>
ReadWithLibmdb(const std::string& path, const std::string& tableName, unsigned* rowCount) {
    std::vector<std::vector<std::string>> rows;
    MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (mdb == nullptr) {
        ADD_FAILURE() << "mdb_open failed for " << path;
        return rows;
    }
    mdb_set_bind_size(mdb, kBindSize);
    std::string name = tableName;
    MdbTableDef* table = mdb_read_table_by_name(mdb, name.data(), MDB_TABLE);
    if (table == nullptr) {
        ADD_FAILURE() << "no table " << tableName;
        mdb_close(mdb);
        return rows;
    }
    mdb_read_columns(table);
    mdb_rewind_table(table);
    *rowCount = table->num_rows;
    std::vector<std::vector<char>> values(table->num_cols, std::vector<char>(kBindSize));
    std::vector<int> lengths(table->num_cols, 0);
    for (unsigned i = 0; i < table->num_cols; ++i) {
        mdb_bind_column(table, static_cast<int>(i + 1), values[i].data(), &lengths[i]);
    }
    while (mdb_fetch_row(table)) {
        std::vector<std::string> row;
        for (unsigned i = 0; i < table->num_cols; ++i) {
            row.emplace_back(values[i].data(), static_cast<std::size_t>(lengths[i]));
        }
        rows.push_back(std::move(row));
    }
    mdb_free_tabledef(table);
    mdb_close(mdb);
    return rows;
}

TEST(Libmdb, ReadsRowsAndLongMemos) {
    TJetTable t{"TB112",
                {{"ID", TJetColumnType::Long},
                 {"TITLE", TJetColumnType::Text},
                 {"CONTENT", TJetColumnType::Memo}},
                {}};
    std::u16string longMemo;
    for (int i = 0; i < 3000; ++i) {
        longMemo += u"白日依山尽，黄河入海流。\r\n"; // 42,000 characters in all
    }
    t.Rows.push_back({1, u"登鹳雀楼", longMemo});
    t.Rows.push_back({2, std::nullopt, u"短"});
    for (int32_t i = 3; i <= 500; ++i) {
        t.Rows.push_back({i, u"题" + std::u16string(static_cast<std::size_t>(i % 7), u'目'),
                          std::u16string(static_cast<std::size_t>(i), u'诗')});
    }
    const TJetDatabase db{{t}, u"password", 45000.5};
    const std::string path =
        (fs::temp_directory_path() / ("fhl_libmdb_" + std::to_string(getpid()) + ".mdb")).string();
    WriteJetFile(db, path);

    unsigned rowCount = 0;
    const auto rows = ReadWithLibmdb(path, "tb112", &rowCount); // names match in any case
    fs::remove(path);
    EXPECT_EQ(rowCount, t.Rows.size());
    EXPECT_EQ(rows, ExpectedTextRows(t));
}

} // namespace
