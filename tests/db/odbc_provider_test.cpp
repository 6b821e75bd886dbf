// The ODBC provider against the PostgreSQL server that scripts/test starts.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/connection_string.h"
#include "store/db/db_connection.h"
#include "store/text_cp936.h"
#include "tests/db/pg_test_support.h"
#include "tests/support/needs.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class OdbcProvider : public testing::Test {
  protected:
    void SetUp() override { FHL_PG_TEST_DATABASE(conn); }
    std::string conn;
};

TEST_F(OdbcProvider, ReadsTextAsCodePage936AndNullAsEmpty) {
    PgExec(conn, {"CREATE TABLE TB100 (ID integer, TITLE varchar(50), CONTENT text, "
                  "\"Dynasty\" text)",
                  "INSERT INTO TB100 VALUES (1, '静夜思', '床前明月光，疑是地上霜。', ' 唐 ')",
                  "INSERT INTO TB100 VALUES (2, NULL, '€ 𝄞', NULL)"});
    TDbConnection c;
    c.SetConnectionString(conn);
    c.Open();
    TDbQuery q(c);
    q.SetSql("SELECT * FROM TB100 WHERE 1=1 ORDER BY ID");
    q.Open();
    q.First();
    ASSERT_FALSE(q.Eof());
    ASSERT_EQ(q.FieldCount(), 4);
    EXPECT_EQ(q.FieldName(3), "Dynasty");
    EXPECT_EQ(q.FieldByNameText("title"), Utf8ToAnsi("静夜思"));
    EXPECT_EQ(q.FieldByNameText("CONTENT"), Utf8ToAnsi("床前明月光，疑是地上霜。"));
    EXPECT_EQ(q.FieldText(3), Utf8ToAnsi(" 唐 "));
    q.Next();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByNameText("TITLE"), "");
    EXPECT_EQ(q.FieldByNameText("DYNASTY"), "");
    EXPECT_EQ(q.FieldByNameText("content"), WideToAnsi(u"€ 𝄞"));
    EXPECT_THROW(q.FieldByNameText("AUTHOR"), TDbError);
    q.Next();
    EXPECT_TRUE(q.Eof());
    q.Close();

    TDbQuery count(c);
    count.SetSql("SELECT COUNT(*) AS Cnt FROM TB100 WHERE 1=1");
    count.Open();
    EXPECT_EQ(count.FieldByNameInteger("Cnt"), 2);
}

TEST_F(OdbcProvider, BadStatementIsAnError) {
    TDbConnection c;
    c.SetConnectionString(conn);
    c.Open();
    TDbQuery q(c);
    q.SetSql("SELECT * FROM TB100 WHERE 1=1");
    EXPECT_THROW(q.Open(), TDbError);
    EXPECT_FALSE(q.Active());
}

TEST_F(OdbcProvider, FailedLoginNamesNoSecret) {
    const std::string secret = "Wr0ngSecretPw";
    std::string bad = conn;
    bad.replace(bad.find("Pwd="), 4, "Pwd=" + secret + ";X=");
    TDbConnection c;
    c.SetConnectionString(bad);
    try {
        c.Open();
        FAIL() << "connected with a wrong password";
    } catch (const TDbError& e) {
        const std::string msg = e.what();
        EXPECT_FALSE(msg.empty());
        EXPECT_EQ(msg.find(secret), std::string::npos) << msg;
        EXPECT_EQ(msg.find("Pwd"), std::string::npos) << msg;
    }
    EXPECT_FALSE(c.Connected());
}

TEST_F(OdbcProvider, LostConnectionInTheRowsIsAnError) {
    std::vector<std::string> sql = {"CREATE TABLE T (N integer)"};
    // More rows than one block of the provider holds.
    sql.push_back("INSERT INTO T SELECT generate_series(1, 5000)");
    PgExec(conn, sql);
    TDbConnection c;
    // Fetch in small batches so that rows come from the server while the query runs.
    c.SetConnectionString(conn + "UseDeclareFetch=1;Fetch=20;");
    c.Open();
    TDbQuery q(c);
    q.SetSql("SELECT * FROM T");
    q.Open();
    PgTerminateOtherSessions(conn);
    EXPECT_THROW(
        {
            while (!q.Eof()) {
                q.Next();
            }
        },
        TDbError);
}

} // namespace

namespace {

// A data source name defined in an odbc.ini of the test's own.
class OdbcDataSource : public OdbcProvider {
  protected:
    void SetUp() override {
        OdbcProvider::SetUp();
        if (IsSkipped()) {
            return;
        }
        const TConnParams server = TConnParams::Parse(PgServerString());
        ASSERT_TRUE(dir.isValid());
        const std::string ini = dir.filePath("odbc.ini").toStdString();
        std::ofstream(ini) << "[fhl poems]\nDriver=PostgreSQL Unicode\nServername="
                           << server.Find("Server").value_or("")
                           << "\nPort=" << server.Find("Port").value_or("")
                           << "\nDatabase=" << PgTestDatabaseName() << "\n";
        setenv("ODBCINI", ini.c_str(), 1);
        auth = "UID=" + server.Find("Uid").value_or("") + ";PWD=" + server.Find("Pwd").value_or("");
        PgExec(conn, {"CREATE TABLE T (N integer)", "INSERT INTO T VALUES (7)"});
    }
    void TearDown() override { unsetenv("ODBCINI"); }

    int64_t ReadN(const std::string& connectionString) {
        TDbConnection c;
        c.SetConnectionString(connectionString);
        c.Open();
        TDbQuery q(c);
        q.SetSql("SELECT N FROM T");
        q.Open();
        return q.FieldByNameInteger("n");
    }

    QTemporaryDir dir;
    std::string auth;
};

TEST_F(OdbcDataSource, DsnStringsReachTheDriverManagerAsWritten) {
    EXPECT_EQ(ReadN("DSN=fhl poems;" + auth), 7);
    EXPECT_EQ(ReadN(auth + ";DSN={fhl poems}"), 7);
}

} // namespace

namespace {

TEST(SqlServerOverOdbc, ReachesFreeTdsAndNamesNoSecret) {
    TDbConnection c;
    c.SetConnectionString("Provider=SQLOLEDB;Data Source=127.0.0.1,1;Initial Catalog=Poems;"
                          "User ID=reader;Password=Sekr3tPw;Connect Timeout=5");
    try {
        c.Open();
        FAIL() << "connected to a closed port";
    } catch (const TDbError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("FreeTDS"), std::string::npos) << msg; // the driver was found
        EXPECT_EQ(msg.find("Sekr3tPw"), std::string::npos) << msg;
    }
}

} // namespace
