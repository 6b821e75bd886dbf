// Data the format cannot hold is refused with a message that says where, and nothing is
// written then.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jet_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

TJetDatabase OneTable(std::vector<TJetColumn> columns, std::vector<std::vector<TJetValue>> rows) {
    return {{{"T", std::move(columns), std::move(rows)}}, u"", 45000.5};
}

const TJetColumn kId{"ID", TJetColumnType::Long};
const TJetColumn kTitle{"TITLE", TJetColumnType::Text, 5};
const TJetColumn kBody{"BODY", TJetColumnType::Memo};

struct TBadCase {
    const char* Name;
    TJetDatabase Db;
    const char* MessagePart;
};

class RefusedDatabase : public testing::TestWithParam<TBadCase> {};

TEST_P(RefusedDatabase, ThrowsNamingThePlace) {
    try {
        BuildJetImage(GetParam().Db);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().MessagePart), std::string::npos)
            << e.what();
    }
}

// Nine full Text(255) values need 9 x 510 bytes, more than a page holds.
TJetDatabase NineFullTexts() {
    std::vector<TJetColumn> columns;
    std::vector<TJetValue> row;
    for (char c = 'A'; c < 'A' + 9; ++c) {
        columns.push_back({std::string(1, c), TJetColumnType::Text});
        row.push_back(std::u16string(255, static_cast<char16_t>(c)));
    }
    return OneTable(columns, {row});
}

TJetDatabase TwoTables(const char* a, const char* b) {
    return {{{a, {kId}, {}}, {b, {kId}, {}}}, u"", 45000.5};
}

INSTANTIATE_TEST_SUITE_P(
    Jet, RefusedDatabase,
    testing::Values(
        TBadCase{"TextTooLong", OneTable({kId, kTitle}, {{1, u"12345"}, {2, u"123456"}}),
                 "row 2, column \"TITLE\""},
        TBadCase{"NumberInTextColumn", OneTable({kTitle}, {{7}}), "needs a text"},
        TBadCase{"TextInLongColumn", OneTable({kId}, {{u"7"}}), "needs a number"},
        TBadCase{"WrongValueCount", OneTable({kId, kTitle}, {{1}}), "1 values for 2 columns"},
        TBadCase{"NoColumns", OneTable({}, {}), "1 to 255 columns"},
        TBadCase{"DuplicateColumn", OneTable({kId, {"id", TJetColumnType::Text}}, {}),
                 "appears twice"},
        TBadCase{"BadColumnName", OneTable({{"A.B", TJetColumnType::Long}}, {}), "A.B"},
        TBadCase{"TextSizeZero", OneTable({{"S", TJetColumnType::Text, 0}}, {}), "1 to 255"},
        TBadCase{"DuplicateTable", TwoTables("Poems", "POEMS"), "used twice"},
        TBadCase{"CatalogName", TwoTables("A", "msysobjects"), "used twice"},
        TBadCase{"EmptyTableName", TwoTables("A", ""), "name is empty"},
        TBadCase{"InvalidUtf8Name", TwoTables("A", "\xff"), "UTF-8"},
        TBadCase{"RowTooLong", NineFullTexts(), "row 1 is too long"},
        TBadCase{"UnstorableByteOrderMark", OneTable({kBody}, {{u"\uFEFF\u4E00"}}), "U+FEFF"},
        TBadCase{"CreationDateNotANumber", TJetDatabase{{}, u"", std::nan("")}, "creation date"},
        TBadCase{"PasswordTooLong", TJetDatabase{{}, u"123456789012345678901", 45000.5},
                 "20 characters"}),
    [](const testing::TestParamInfo<TBadCase>& p) { return std::string(p.param.Name); });

// A private folder of the test's own, removed with it.
class TPrivateDir {
  public:
    TPrivateDir() {
        std::string pattern = (fs::temp_directory_path() / "fhl-jet-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        FPath = pattern;
    }
    ~TPrivateDir() {
        std::error_code ignored;
        fs::remove_all(FPath, ignored);
    }
    const fs::path& Path() const { return FPath; }

  private:
    fs::path FPath;
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WriteJetFile, RefusedDataLeavesTheOldFileAlone) {
    const TPrivateDir dir;
    const fs::path file = dir.Path() / "db.mdb";
    std::ofstream(file) << "old";
    EXPECT_THROW(WriteJetFile(OneTable({kId}, {{u"x"}}), file.string()), std::invalid_argument);
    EXPECT_EQ(ReadAll(file), "old");
    EXPECT_FALSE(fs::exists(dir.Path() / "db.mdb.part"));
}

// The new file is written beside the old one and then takes its place in one step.
TEST(WriteJetFile, WrittenFileReplacesTheOldOneWhole) {
    const TPrivateDir dir;
    const fs::path file = dir.Path() / "db.mdb";
    std::ofstream(file) << "old";
    WriteJetFile(OneTable({kId}, {{1}}), file.string());
    const std::string written = ReadAll(file);
    EXPECT_GT(written.size(), 4096u);
    EXPECT_EQ(written.size() % 4096, 0u) << "whole pages";
    EXPECT_FALSE(fs::exists(dir.Path() / "db.mdb.part"));
}

// The data is fine and fully written; only the last step, the replace, fails (the place is
// a folder): what stood there stays, and the written part is taken away.
TEST(WriteJetFile, FailedReplaceKeepsWhatStoodThereAndLeavesNoPart) {
    const TPrivateDir dir;
    const fs::path place = dir.Path() / "db.mdb";
    fs::create_directories(place);
    std::ofstream(place / "inside") << "kept";
    try {
        WriteJetFile(OneTable({kId}, {{1}}), place.string());
        ADD_FAILURE() << "a folder in the way must make the write fail";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot replace"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadAll(place / "inside"), "kept");
    EXPECT_FALSE(fs::exists(dir.Path() / "db.mdb.part"));
}

TEST(WriteJetFile, UnwritablePlaceThrows) {
    EXPECT_THROW(WriteJetFile(OneTable({kId}, {{1}}), "/nonexistent-dir/db.mdb"),
                 std::runtime_error);
}

} // namespace
