// The ODBC provider's block reads against the SQLite ODBC driver (a file made here) and, when
// scripts/test runs a server, PostgreSQL: texts, NULLs, long values past the bound buffers,
// results longer than a block, and the same rows as a plain row-by-row read.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/child_process.h"
#include "store/db/connection_string.h"
#include "store/db/db_connection.h"
#include "store/db/db_provider.h"
#include "store/db/odbc_provider.h"
#include "store/text_cp936.h"
#include "tests/db/pg_test_support.h"
#include "tests/support/needs.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Builds one table, TB100, in SQLite and in PostgreSQL and reads it in two ways. CheckTable goes
// through TDbConnection and TDbQuery and compares against fixed values, while CheckAgainstRowByRow
// runs the same statements on two providers that differ only in fetch mode. TableStatements
// supplies IDs 1 to 3 and each fixture's SetUp adds this many numbered rows from 4 on. The fixed
// values in CheckTable depend on both, so they have to change together.
constexpr int kManyRows = 2500;

// A text longer than any bound buffer, Chinese so that it is longer still in bytes.
std::string LongContent() {
    std::string text;
    // 3000 pieces of six characters give 18000 characters, or 54000 bytes in UTF-8.
    for (int i = 0; i < 3000; ++i) {
        text += i % 2 == 0 ? "床前明月光，" : "疑是地上霜。";
    }
    return text;
}

// The same table in both databases: columns in an odd order and case, texts in and out of
// code page 936, NULLs, a long value, and kManyRows numbered rows after them.
std::vector<std::string> TableStatements(const std::string& longText) {
    // The long text is put between single quotes unescaped, so it must not contain one.
    return {
        "CREATE TABLE TB100 (content TEXT, Title VARCHAR(20), ID INTEGER, dynasty TEXT, "
        "AUTHOR TEXT)",
        "INSERT INTO TB100 VALUES ('床前明月光，疑是地上霜。', '静夜思', 1, ' 唐 ', '李白')",
        "INSERT INTO TB100 VALUES ('€ 𝄞 ñ', NULL, 2, NULL, '')",
        "INSERT INTO TB100 VALUES ('" + longText + "', '长', 3, '宋', NULL)",
    };
}

// Every row of a statement, straight from a provider.
std::vector<std::vector<std::string>> ReadAll(TDbProvider& provider, const std::string& sql,
                                              std::vector<std::string>* names = nullptr) {
    auto cursor = provider.Execute(sql);
    if (names != nullptr) {
        *names = cursor->ColumnNames();
    }
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> values;
    // Fetch refills the same vector for each row and returns false after the last one, so every
    // row is copied out before the next call.
    while (cursor->Fetch(values)) {
        rows.push_back(values);
    }
    return rows;
}

// The checks both databases share, through the loader's interface.
void CheckTable(const std::string& connectionString, const std::string& longText) {
    TDbConnection c;
    c.SetConnectionString(connectionString);
    c.Open();
    TDbQuery q(c);
    q.SetSql("SELECT * FROM TB100 WHERE 1=1 ORDER BY ID");
    q.Open();
    q.First();
    ASSERT_EQ(q.FieldCount(), 5);
    // PostgreSQL folds unquoted names to lower case and SQLite keeps them as declared, hence the
    // comparison in upper case.
    EXPECT_EQ(UpperAscii(q.FieldName(1)), "TITLE");
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByNameText("CONTENT"), Utf8ToAnsi("床前明月光，疑是地上霜。"));
    EXPECT_EQ(q.FieldByNameText("title"), Utf8ToAnsi("静夜思"));
    // The blanks around the text belong to the value and must not be trimmed.
    EXPECT_EQ(q.FieldByNameText("DYNASTY"), Utf8ToAnsi(" 唐 "));
    // Columns count from 0 in table order, so 4 is AUTHOR.
    EXPECT_EQ(q.FieldText(4), Utf8ToAnsi("李白"));
    EXPECT_EQ(q.FieldByNameInteger("id"), 1);
    q.Next();
    ASSERT_FALSE(q.Eof());
    // Some of these characters do not exist in code page 936; the read must turn them into the
    // same bytes as WideToAnsi does.
    EXPECT_EQ(q.FieldByNameText("CONTENT"), WideToAnsi(u"€ 𝄞 ñ"));
    // NULL and the empty string both read as an empty text, as the next two fields show as well.
    EXPECT_EQ(q.FieldByNameText("TITLE"), "");
    EXPECT_EQ(q.FieldByNameText("DYNASTY"), "");
    EXPECT_EQ(q.FieldByNameText("AUTHOR"), "");
    q.Next();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByNameText("CONTENT"), Utf8ToAnsi(longText));
    EXPECT_EQ(q.FieldByNameText("AUTHOR"), "");
    int64_t expected = 4;
    for (q.Next(); !q.Eof(); q.Next(), ++expected) {
        ASSERT_EQ(q.FieldByNameInteger("ID"), expected);
        ASSERT_EQ(q.FieldByNameText("TITLE"), Utf8ToAnsi("题" + std::to_string(expected)));
    }
    // The last ID is 2503, and the step after it leaves 2504, which is 4 + 2500.
    EXPECT_EQ(expected, 4 + kManyRows);
    q.Close();

    TDbQuery count(c);
    count.SetSql("SELECT COUNT(*) AS Cnt FROM TB100 WHERE 1=1");
    count.Open();
    EXPECT_EQ(count.FieldByNameInteger("Cnt"), 3 + kManyRows);
}

// Block reads give exactly what the plain row-by-row read gives, column names included.
void CheckAgainstRowByRow(const std::string& odbc) {
    auto blocks = OpenOdbcProvider(odbc, 10, TOdbcFetch::Blocks);
    auto plain = OpenOdbcProvider(odbc, 10, TOdbcFetch::RowByRow);
    // All columns with the long text, a subset in another order, and an empty result, for which
    // the column names must still agree. None of them sorts, so both reads have to return rows in
    // the same order.
    for (const char* sql : {"SELECT * FROM TB100 WHERE 1=1", "SELECT ID, content FROM TB100",
                            "SELECT * FROM TB100 WHERE ID < 0"}) {
        std::vector<std::string> blockNames;
        std::vector<std::string> plainNames;
        const auto blockRows = ReadAll(*blocks, sql, &blockNames);
        const auto plainRows = ReadAll(*plain, sql, &plainNames);
        EXPECT_EQ(blockNames, plainNames) << sql;
        EXPECT_EQ(blockRows.size(), plainRows.size()) << sql;
        // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of rows.
        EXPECT_TRUE(blockRows == plainRows) << sql;
    }
}

class SqliteOdbc : public testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("fhl_sqlite_" + std::to_string(getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::owner_all);
        // The Chinese characters and the blank in the name make the path itself part of the test.
        file = (dir / "诗词 poems.sqlite").string();
        // One transaction around all inserts spares a commit for each statement.
        std::string script = "BEGIN;";
        for (const std::string& s : TableStatements(LongContent())) {
            script += s + ";";
        }
        // The recursion starts at 4 and adds one while i is below 2503, so it yields 4 to 2503,
        // which is 2500 rows.
        script += "WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                  std::to_string(3 + kManyRows) +
                  ") INSERT INTO TB100 SELECT '春眠不觉晓，处处闻啼鸟。', '题' || i, i, '唐', "
                  "'孟浩然' FROM n;COMMIT;";
        const TProcessOutput out = RunProcess({"sqlite3", file, script});
        // A fatal failure in SetUp keeps the test body from running on a half-built file.
        ASSERT_EQ(out.ExitCode, 0) << out.Err;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string ConnString() const {
        return "Driver=SQLite3;Database=" + OdbcConnValue(file) + ";";
    }

    fs::path dir;
    std::string file;
};

TEST_F(SqliteOdbc, ReadsTheTableAsTheLoaderDoes) {
    CheckTable(ConnString(), LongContent());
}

TEST_F(SqliteOdbc, BlocksMatchTheRowByRowRead) {
    CheckAgainstRowByRow(ConnString());
}

TEST_F(SqliteOdbc, BadStatementsAreErrors) {
    TDbConnection c;
    c.SetConnectionString(ConnString());
    c.Open();
    // Both statements use one connection, so the second also shows that it still answers with an
    // error of its own after the first failed.
    for (const char* sql : {"SELECT * FROM TB112 WHERE 1=1", "SELEKT 1"}) {
        TDbQuery q(c);
        q.SetSql(sql);
        EXPECT_THROW(q.Open(), TDbError) << sql;
        EXPECT_FALSE(q.Active());
    }
}

class PostgresBlocks : public testing::Test {
  protected:
    void SetUp() override {
        FHL_PG_TEST_DATABASE(conn);
        std::vector<std::string> sql = TableStatements(LongContent());
        // generate_series includes both ends, so 4 to 2503 gives the same 2500 rows as the SQLite
        // script.
        sql.push_back("INSERT INTO TB100 SELECT '春眠不觉晓，处处闻啼鸟。', '题' || i, i, '唐', "
                      "'孟浩然' FROM generate_series(4, " +
                      std::to_string(3 + kManyRows) + ") AS i");
        PgExec(conn, sql);
    }
    std::string conn;
};

TEST_F(PostgresBlocks, ReadsTheTableAsTheLoaderDoes) {
    CheckTable(conn, LongContent());
    // Appended directly, so conn has to end in a semicolon. With 100 rows per fetch the 2503 rows
    // take 26 fetches, the last one holding three.
    CheckTable(conn + "UseDeclareFetch=1;Fetch=100;", LongContent());
}

TEST_F(PostgresBlocks, BlocksMatchTheRowByRowRead) {
    CheckAgainstRowByRow(conn);
}

} // namespace
