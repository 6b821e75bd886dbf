// The Jet provider on Access-made files (../shared/fixtures/access).
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/connection_string.h"
#include "store/db/db_connection.h"
#include "tests/support/build_paths.h"
#include "tests/support/needs.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Opens Access databases through the Jet provider and checks passwords, row queries and refusals.
// JetString builds the connection string, a TDbConnection takes the reader path and that string
// before Open, and ReadData runs a query over it from first row to last. Tests based on
// AccessFiles are skipped when the fixture directory is absent.
const std::filesystem::path kAccess = std::filesystem::path(FHL_SHARED_FIXTURES) / "access";

std::string JetString(const std::string& path, const std::string& password) {
    // The password is quoted so that an empty one or one ending in a blank survives parsing. The
    // path goes in as it is and must not contain a semicolon.
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path +
           ";Jet OLEDB:Database Password=" + QuoteConnValue(password) + ";Locale Identifier=2052;";
}

class AccessFiles : public testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(kAccess)) {
            // A skip in SetUp also keeps the test body from running.
            GTEST_SKIP() << "Access-made fixtures not present at " << kAccess;
        }
    }
    static std::string File(const char* name) { return (kAccess / name).string(); }
};

std::vector<std::string> ReadData(TDbConnection& conn, const std::string& sql) {
    TDbQuery q(conn);
    q.SetSql(sql);
    q.Open();
    // First is accepted here because no row has been passed yet; after a Next it throws.
    q.First();
    std::vector<std::string> rows;
    while (!q.Eof()) {
        rows.push_back(q.FieldByNameText("ID") + ":" + q.FieldByNameText("data"));
        q.Next();
    }
    q.Close();
    return rows;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from AccessFiles.
class AccessPasswordFiles : public AccessFiles, public testing::WithParamInterface<const char*> {};

TEST_P(AccessPasswordFiles, OpenWithThePasswordAndRefuseAWrongOne) {
    TDbConnection conn;
    conn.SetJetReaderPath(BuildJetReader());
    conn.SetConnectionString(JetString(File(GetParam()), "password"));
    ASSERT_NO_THROW(conn.Open());
    EXPECT_EQ(ReadData(conn, "SELECT * FROM Table1 WHERE 1=1"),
              (std::vector<std::string>{"1:One", "2:Two", "3:Three"}));
    conn.Close();

    // Wrong by letter case, by a missing last character, by being empty and by a trailing blank,
    // so the comparison must be exact.
    for (const char* wrong : {"Password", "passwor", "", "password "}) {
        TDbConnection bad;
        bad.SetJetReaderPath(BuildJetReader());
        bad.SetConnectionString(JetString(File(GetParam()), wrong));
        try {
            bad.Open();
            FAIL() << "opened with '" << wrong << "'";
        } catch (const TDbError& e) {
            EXPECT_STREQ(e.what(), "Not a valid password.");
        }
        EXPECT_FALSE(bad.Connected());
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, AccessPasswordFiles,
                         testing::Values("V2000_with-password.mdb", "V2003_with-password.mdb"));

TEST_F(AccessFiles, RowQueriesRunAsTheLoaderWritesThem) {
    TDbConnection conn;
    conn.SetJetReaderPath(BuildJetReader());
    // This file has no password, and the one given must not stop it from opening.
    conn.SetConnectionString(JetString(File("V2000_no-password.mdb"), "anything"));
    conn.Open();
    EXPECT_EQ(ReadData(conn, "SELECT * FROM Table1 WHERE 1=1 AND ID<3"),
              (std::vector<std::string>{"1:One", "2:Two"}));
    EXPECT_EQ(ReadData(conn, "SELECT * FROM Table1 WHERE 1=1 AND ID>=2 AND ID<=3"),
              (std::vector<std::string>{"2:Two", "3:Three"}));
    EXPECT_TRUE(ReadData(conn, "SELECT * FROM Table1 WHERE 1=1 AND ID<1").empty());

    TDbQuery q(conn);
    q.SetSql("SELECT * FROM Table1 WHERE 1=1");
    q.Open();
    ASSERT_EQ(q.FieldCount(), 2);
    EXPECT_EQ(q.FieldName(0), "ID");
    // Field names match without regard to case: id finds the column ID.
    EXPECT_EQ(q.FieldByNameInteger("id"), 1);
    EXPECT_THROW(q.FieldByNameText("CONTENT"), TDbError);
    q.Next();
    EXPECT_THROW(q.First(), TDbError); // forward-only

    TDbQuery missing(conn);
    missing.SetSql("SELECT * FROM TB112 WHERE 1=1");
    // An unknown table shows up when the query opens, not when the connection does, and leaves the
    // query inactive.
    EXPECT_THROW(missing.Open(), TDbError);
    EXPECT_FALSE(missing.Active());
}

TEST_F(AccessFiles, MissingAndForeignFilesAreRefused) {
    TDbConnection conn;
    conn.SetJetReaderPath(BuildJetReader());
    conn.SetConnectionString(JetString(File("no-such.mdb"), "password"));
    EXPECT_THROW(conn.Open(), TDbError);

    std::filesystem::path tmp = std::filesystem::temp_directory_path() / "fhl_not_jet.mdb";
    // The temporary stream closes at the end of this statement, so all 8192 bytes are in the file
    // before Open reads it.
    std::ofstream(tmp) << std::string(8192, 'x');
    TDbConnection foreign;
    foreign.SetJetReaderPath(BuildJetReader());
    foreign.SetConnectionString(JetString(tmp.string(), "password"));
    try {
        foreign.Open();
        FAIL() << "opened a file that is not a database";
    } catch (const TDbError& e) {
        EXPECT_NE(std::string(e.what()).find("Unrecognized database format"), std::string::npos);
        // The password given in the connection string must not appear in the error text.
        EXPECT_EQ(std::string(e.what()).find("password"), std::string::npos);
    }
    std::filesystem::remove(tmp);
}

} // namespace
