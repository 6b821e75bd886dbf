// The ODBC provider against the PostgreSQL server that scripts/test starts.
#include "store/db/db_connection.h"
#include "store/text_cp936.h"
#include "tests/db/pg_test_support.h"

#include <gtest/gtest.h>

namespace {

class OdbcProvider : public testing::Test {
  protected:
    void SetUp() override {
        if (PgServerString().empty()) {
            GTEST_SKIP() << "no PostgreSQL server: FHL_TEST_PG_CONNSTR is unset (scripts/test "
                            "starts one)";
        }
        conn = PgFreshDatabase(PgTestDatabaseName());
    }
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
    sql.push_back("INSERT INTO T SELECT generate_series(1, 500)");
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
