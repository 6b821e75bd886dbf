// Files the writer makes, read back by mdbtools (mdb-export, mdb-sql) and by mdb-reader.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jet_header.h"
#include "jet/jet_writer.h"
#include "tests/jet/external_readers.h"
#include "tests/support/needs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TJetValue Num(int32_t n) {
    return n;
}
TJetValue Txt(std::u16string s) {
    return s;
}
const TJetValue Null = std::nullopt;

std::u16string Repeat(std::u16string_view unit, std::size_t times) {
    std::u16string s;
    for (std::size_t i = 0; i < times; ++i) {
        s += unit;
    }
    return s;
}

TJetTable PoemTable(const std::string& name) {
    return {name,
            {{"ID", TJetColumnType::Long},
             {"SENWORDS", TJetColumnType::Long},
             {"TITLE", TJetColumnType::Text, 50},
             {"AUTHOR", TJetColumnType::Text},
             {"CONTENT", TJetColumnType::Memo}},
            {}};
}

TJetDatabase SmallTables() {
    TJetDatabase db;
    TJetTable poems = PoemTable("TB112");
    poems.Rows = {
        {Num(1), Num(5), Txt(u"静夜思"), Txt(u"李白"),
         Txt(u"床前明月光，疑是地上霜。\r\n举头望明月，低头思故乡。")},
        {Num(2), Num(7), Txt(u"Grüße – 日本"), Null, Txt(u"")},
        {Null, Null, Txt(u""), Txt(u"\uFEFF春天"), Null},
        {Num(-2147483647 - 1), Num(2147483647), Txt(Repeat(u"长", 50)), Txt(Repeat(u"a", 255)),
         Txt(u"x")},
    };
    db.Tables.push_back(poems);
    db.Tables.push_back({"诗人", {{"名字", TJetColumnType::Text, 20}}, {{Txt(u"杜甫")}, {Null}}});
    db.Tables.push_back(
        {"Empty", {{"ID", TJetColumnType::Long}, {"NOTE", TJetColumnType::Memo}}, {}});
    db.Tables.push_back({"Numbers",
                         {{"A", TJetColumnType::Long}, {"B", TJetColumnType::Long}},
                         {{Num(1), Null}, {Null, Num(2)}, {Null, Null}}});
    return db;
}

// Memo values around every boundary: inline (at most 64 bytes), one long-value row (at most
// 4080 bytes), chains whose last piece is short, full, or many pages long.
TJetDatabase Memos() {
    TJetTable t{"MEMOS",
                {{"ID", TJetColumnType::Long},
                 {"BODY", TJetColumnType::Memo},
                 {"NOTE", TJetColumnType::Memo}},
                {}};
    int32_t id = 0;
    for (std::size_t chars : {0, 1, 32, 33, 2036, 2040, 2041, 4072, 4500, 9000, 30000}) {
        t.Rows.push_back({Num(++id), Txt(Repeat(u"月", chars)), Txt(Repeat(u"b", chars % 97))});
    }
    // Several small long values share a page; the row's own small memos then stay inline.
    for (int i = 0; i < 40; ++i) {
        t.Rows.push_back({Num(++id), Txt(Repeat(u"花", 100 + i)), Null});
    }
    return {{t}, u"", 45000.5};
}

TJetDatabase ManyRows() {
    TJetTable t = PoemTable("TB112");
    for (int32_t i = 1; i <= 20000; ++i) {
        const std::string digits = std::to_string(i);
        const std::u16string n(digits.begin(), digits.end());
        t.Rows.push_back({Num(i), Num(i % 3 == 0 ? 7 : 5), Txt(u"第" + n + u"首"),
                          i % 11 == 0 ? Null : Txt(u"作者" + n),
                          Txt(u"春眠不觉晓，处处闻啼鸟。" + n)});
    }
    return {{t}, u"", 45000.5};
}

// 200 columns: the definition runs over several pages, and the row is too full for all its
// small memos to stay inline, so some go to long-value pages.
TJetDatabase WideTable() {
    TJetTable t{"宽表", {}, {}};
    const TJetColumnType types[] = {TJetColumnType::Long, TJetColumnType::Text,
                                    TJetColumnType::Memo};
    for (int c = 0; c < 200; ++c) {
        t.Columns.push_back({"第" + std::to_string(c) + "栏", types[c % 3], 10});
    }
    for (int32_t r = 0; r < 3; ++r) {
        std::vector<TJetValue> row;
        for (int c = 0; c < 200; ++c) {
            const std::string digits = std::to_string(r * 1000 + c);
            const std::u16string n(digits.begin(), digits.end());
            if (c % 3 == 0) {
                row.push_back(Num(r * 1000 + c));
            } else if (c % 3 == 1) {
                row.push_back((r + c) % 5 == 0 ? Null : Txt(u"字" + n));
            } else {
                row.push_back(Txt(u"诗句" + n + Repeat(u"风", 12)));
            }
        }
        t.Rows.push_back(std::move(row));
    }
    return {{t}, u"", 45000.5};
}

TJetDatabase WithPassword(TJetDatabase db, std::u16string password) {
    db.Password = std::move(password);
    return db;
}

struct TCase {
    const char* Name;
    TJetDatabase Db;
};

class WrittenFile : public testing::TestWithParam<TCase> {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("fhl_jet_rt_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        mdb_ = (dir_ / (std::string(GetParam().Name) + ".mdb")).string();
        json_ = (dir_ / (std::string(GetParam().Name) + ".json")).string();
        WriteJetFile(GetParam().Db, mdb_);
        std::ofstream(json_, std::ios::binary) << DatabaseJson(GetParam().Db);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string mdb_;
    std::string json_;
};

TEST_P(WrittenFile, HeaderGivesThePassword) {
    const TJetHeader header = ReadJetHeaderFile(mdb_);
    EXPECT_EQ(header.JetVersion, 4);
    EXPECT_EQ(header.Password, GetParam().Db.Password);
}

TEST_P(WrittenFile, MdbExportReadsEveryRow) {
    TRunResult ver = RunShell("mdb-ver " + ShellQuote(mdb_));
    EXPECT_EQ(ver.Out, "JET4\n");
    TRunResult tables = RunShell("mdb-tables -1 " + ShellQuote(mdb_));
    std::string names;
    for (const TJetTable& t : GetParam().Db.Tables) {
        names += t.Name + "\n";
    }
    EXPECT_EQ(tables.Out, names);
    for (const TJetTable& t : GetParam().Db.Tables) {
        TRunResult run;
        const auto rows = MdbExportRows(mdb_, t.Name, run);
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_FALSE(MdbToolsComplained(run.Err)) << run.Err;
        const auto expected = ExpectedTextRows(t);
        ASSERT_EQ(rows.size(), expected.size()) << t.Name;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            ASSERT_EQ(rows[r], expected[r]) << t.Name << " row " << r + 1;
        }
        TRunResult count = RunShell("mdb-count " + ShellQuote(mdb_) + " " + ShellQuote(t.Name));
        EXPECT_EQ(count.Out, std::to_string(t.Rows.size()) + "\n");
    }
}

TEST_P(WrittenFile, MdbReaderReadsTheSame) {
    const TRunResult run = CheckWithMdbReader(mdb_, json_);
    if (run.Status == -1 && run.Out.empty()) {
        FHL_MISSING() << "node or mdb-reader is not installed (scripts/setup installs them)";
    }
    EXPECT_EQ(run.Status, 0) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Jet, WrittenFile,
    testing::Values(
        TCase{"no_tables", TJetDatabase{{}, u"", 45000.5}}, TCase{"small_tables", SmallTables()},
        TCase{"small_tables_password", WithPassword(SmallTables(), u"password")},
        TCase{"chinese_password", WithPassword(SmallTables(), u"飞花令密码二十个字以内")},
        TCase{"memos", Memos()}, TCase{"wide_table", WideTable()}, TCase{"many_rows", ManyRows()},
        TCase{"many_rows_password", WithPassword(ManyRows(), u"password")}),
    [](const testing::TestParamInfo<TCase>& p) { return std::string(p.param.Name); });

// The loader's own row queries, through mdb-sql, on a 20,000-row table.
class LoaderQueries : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        db_ = ManyRows();
        path_ = (fs::temp_directory_path() / ("fhl_jet_sql_" + std::to_string(getpid()) + ".mdb"))
                    .string();
        WriteJetFile(db_, path_);
    }
    static void TearDownTestSuite() { fs::remove(path_); }

    static std::vector<std::vector<std::string>> Expected(bool (*keep)(int32_t id, int32_t words)) {
        std::vector<std::vector<std::string>> rows;
        const auto all = ExpectedTextRows(db_.Tables[0]);
        for (std::size_t r = 0; r < all.size(); ++r) {
            const auto& row = db_.Tables[0].Rows[r];
            if (keep(std::get<int32_t>(*row[0]), std::get<int32_t>(*row[1]))) {
                rows.push_back(all[r]);
            }
        }
        return rows;
    }

    static inline TJetDatabase db_;
    static inline std::string path_;
};

TEST_F(LoaderQueries, IdRange) {
    TRunResult run;
    const auto rows =
        MdbSqlRows(path_, "SELECT * FROM TB112 WHERE 1=1 AND ID>=140 AND ID<=269", run);
    EXPECT_FALSE(MdbToolsComplained(run.Err)) << run.Err;
    EXPECT_EQ(rows, Expected([](int32_t id, int32_t) { return id >= 140 && id <= 269; }));
}

TEST_F(LoaderQueries, IdBelowAndWordCount) {
    TRunResult run;
    const auto rows =
        MdbSqlRows(path_, "SELECT * FROM TB112 WHERE 1=1 AND ID<140 AND SENWORDS=5", run);
    EXPECT_FALSE(MdbToolsComplained(run.Err)) << run.Err;
    EXPECT_EQ(rows, Expected([](int32_t id, int32_t words) { return id < 140 && words == 5; }));
}

TEST_F(LoaderQueries, CountSeesEveryRow) {
    TRunResult run;
    const auto rows = MdbSqlRows(path_, "SELECT COUNT(*) FROM TB112", run);
    ASSERT_EQ(rows.size(), 1u) << run.Out << run.Err;
    EXPECT_EQ(rows[0], std::vector<std::string>{"20000"});
}

} // namespace
