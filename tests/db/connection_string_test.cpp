// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/connection_string.h"
#include "store/db/db_error.h"
#include "store/db/odbc_provider.h"
#include "store/db/provider_select.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Exercises the text handling of connection strings without opening a database. One group of tests
// parses strings into items and quotes values back into them; another lets ChooseProvider pick Jet
// or ODBC and translate SQL Server OLE DB strings. The last table passes the chosen ODBC string
// and login time-out on to OdbcDriverString, so it covers both steps together. Input that cannot
// be used has to end in TDbError.
TEST(ConnParams, KeysAreCaseInsensitiveAndValuesMayBeQuoted) {
    // Blanks around keywords, equals signs and bare values are dropped, while quotes protect the
    // semicolon in the path. A doubled quote inside quotes stands for one, so 'it''s' reads as
    // it's.
    auto p =
        TConnParams::Parse(" provider = Microsoft.Jet.OLEDB.4.0 ;DATA SOURCE=\"/a b;c/db21.mdb\";"
                           "Jet OLEDB:Database Password='it''s';Locale Identifier=2052;");
    EXPECT_EQ(p.Find("Provider"), "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(p.Find("data source"), "/a b;c/db21.mdb");
    EXPECT_EQ(p.Find("jet oledb:database password"), "it's");
    EXPECT_EQ(p.Find("Locale Identifier"), "2052");
    EXPECT_FALSE(p.Has("User ID"));
}

TEST(ConnParams, OdbcBracesAndLastValueWins) {
    // Within braces a doubled closing brace stands for one, so the first PWD is a;b}c and its
    // semicolon does not split it.
    auto p = TConnParams::Parse("Driver={PostgreSQL Unicode};PWD={a;b}}c};PWD=x;;");
    EXPECT_EQ(p.Find("driver"), "PostgreSQL Unicode");
    EXPECT_EQ(p.Find("pwd"), "x");
    // Driver and both PWD entries are counted: the earlier PWD stays in the list although Find
    // returns the last, and the empty piece at the end adds no item.
    EXPECT_EQ(p.Items().size(), 3u);
}

class ConnParamsBad : public testing::TestWithParam<const char*> {};

TEST_P(ConnParamsBad, RefusedWithoutRepeatingTheString) {
    try {
        TConnParams::Parse(GetParam());
        FAIL() << "parsed";
    } catch (const TDbError& e) {
        // Each malformed string carries the word secret where a password could stand, so finding
        // it in the message means the error text leaks input.
        EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos);
    }
}

// In order: an unclosed quote, no equals sign, an empty keyword, text after a closing quote, and
// an unclosed brace.
INSTANTIATE_TEST_SUITE_P(Malformed, ConnParamsBad,
                         testing::Values("Password=\"secret", "secret", "=secret",
                                         "Password='secret' x;", "PWD={secret"));

TEST(ConnParams, QuotedValuesReadBackUnchanged) {
    for (std::string v :
         {"/plain/path/db21.mdb", "/a;b/db21.mdb", "pa\"ss'word", " lead", "{brace", ""}) {
        // The X=1 behind the value shows that the quoting ends where it should; a value that ran
        // on would swallow it.
        auto p = TConnParams::Parse("Data Source=" + QuoteConnValue(v) + ";X=1");
        EXPECT_EQ(p.Find("Data Source"), v);
        EXPECT_EQ(p.Find("X"), "1");
    }
    // A value without special characters is returned bare, not wrapped in quotes.
    EXPECT_EQ(QuoteConnValue("lark7391"), "lark7391");
}

struct TTranslation {
    const char* OleDb;
    // Compared as a whole string, so keyword order and the final semicolon count.
    const char* Odbc;
};

class SqlServerTranslation : public testing::TestWithParam<TTranslation> {};

TEST_P(SqlServerTranslation, BecomesFreeTdsOdbcString) {
    TProviderChoice c = ChooseProvider(GetParam().OleDb);
    EXPECT_EQ(c.Kind, TProviderKind::Odbc);
    EXPECT_EQ(c.OdbcConnectionString, GetParam().Odbc);
}

// A comma in Data Source splits off the port, a tcp: prefix is dropped, and both (local) and a
// single dot become localhost, while an instance name stays in Server. Integrated Security yields
// Trusted_Connection in place of UID and PWD. The password a;b=c} is put in braces with its own
// brace doubled, giving {a;b=c}}}.
INSTANTIATE_TEST_SUITE_P(
    Table, SqlServerTranslation,
    testing::Values(
        TTranslation{"Provider=SQLOLEDB.1;Data Source=db.example;Initial Catalog=Poems;"
                     "User ID=reader;Password=pw1",
                     "Driver={FreeTDS};TDS_Version=7.4;Server=db.example;Database=Poems;UID="
                     "reader;PWD=pw1;"},
        TTranslation{"Provider=SQLNCLI11;Data Source=10.0.0.5,1433;Initial Catalog=Poems;"
                     "User ID=sa;Password=x",
                     "Driver={FreeTDS};TDS_Version=7.4;Server=10.0.0.5;Port=1433;Database=Poems;"
                     "UID=sa;PWD=x;"},
        TTranslation{
            "provider=msoledbsql;data source=srv\\SQLEXPRESS;initial catalog=P;"
            "user id=u;password=p",
            "Driver={FreeTDS};TDS_Version=7.4;Server=srv\\SQLEXPRESS;Database=P;UID=u;PWD=p;"},
        TTranslation{"Provider=SQLOLEDB;Data Source=tcp:(local), 14330;Initial Catalog=P;"
                     "Integrated Security=SSPI;Persist Security Info=False",
                     "Driver={FreeTDS};TDS_Version=7.4;Server=localhost;Port=14330;Database=P;"
                     "Trusted_Connection=Yes;"},
        TTranslation{
            "Provider=SQLOLEDB;Data Source=.;Initial Catalog=P;User ID=u;"
            "Password=\"a;b=c}\"",
            "Driver={FreeTDS};TDS_Version=7.4;Server=localhost;Database=P;UID=u;PWD={a;b=c}}};"}));

TEST(ChooseProvider, JetAndOdbcStrings) {
    EXPECT_EQ(ChooseProvider("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/x.mdb;").Kind,
              TProviderKind::Jet);
    const std::string odbc = "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=5;Pwd=s;";
    TProviderChoice c = ChooseProvider(odbc);
    EXPECT_EQ(c.Kind, TProviderKind::Odbc);
    EXPECT_EQ(c.OdbcConnectionString, odbc);
    // Ten seconds applies when the string names no Connect Timeout.
    EXPECT_EQ(c.LoginTimeoutSeconds, 10);
    EXPECT_EQ(ChooseProvider("DSN=poems;Connect Timeout=3").LoginTimeoutSeconds, 3);
}

class ChooseProviderBad : public testing::TestWithParam<const char*> {};

TEST_P(ChooseProviderBad, Refused) {
    EXPECT_THROW(ChooseProvider(GetParam()), TDbError);
}

// The fourth string has valid pairs but no Provider, Driver or DSN to choose by.
INSTANTIATE_TEST_SUITE_P(Unusable, ChooseProviderBad,
                         testing::Values("", "  ;; ", "Provider=Nope.1;Data Source=x",
                                         "Server=x;Password=y", "just words"));

struct TDriverString {
    const char* Written;
    const char* Driven;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of TDriverString;
// without it a failing parameter is printed as raw bytes.
void PrintTo(const TDriverString& c, std::ostream* out) {
    *out << c.Written;
}

class DriverString : public testing::TestWithParam<TDriverString> {};

TEST_P(DriverString, IsWhatTheDriverManagerGets) {
    const TProviderChoice c = ChooseProvider(GetParam().Written);
    ASSERT_EQ(c.Kind, TProviderKind::Odbc);
    // The time-out is in seconds but the added SQLite Timeout is in milliseconds: the default 10
    // gives 5000, and Connect Timeout=3 gives 1500.
    EXPECT_EQ(OdbcDriverString(c.OdbcConnectionString, c.LoginTimeoutSeconds), GetParam().Driven);
}

// A locked SQLite file keeps the driver waiting half the connection time-out per statement
// instead of the driver's own 100 s, so that connecting and the schema read together end
// within the time-out; a wait the string sets itself is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, DriverString,
    testing::Values(
        TDriverString{"Driver=SQLite3;Database=/usr/share/feihualing/poems.sqlite;NoCreat=1;"
                      "StepAPI=1;",
                      "Driver=SQLite3;Database=/usr/share/feihualing/poems.sqlite;NoCreat=1;"
                      "StepAPI=1;Timeout=5000;"},
        TDriverString{"Driver=SQLite3;Database=/p.sqlite;Connect Timeout=3",
                      "Driver=SQLite3;Database=/p.sqlite;Connect Timeout=3;Timeout=1500;"},
        TDriverString{"Driver=SQLite3;Database=/p.sqlite;Timeout=200;",
                      "Driver=SQLite3;Database=/p.sqlite;Timeout=200;"},
        // psqlODBC reads through a server cursor, in blocks, unless the string says otherwise.
        TDriverString{"Driver={PostgreSQL Unicode};Server=h;Database=p;",
                      "Driver={PostgreSQL Unicode};Server=h;Database=p;UseDeclareFetch=1;"
                      "Fetch=4000;"},
        TDriverString{"Driver={PostgreSQL Unicode};Server=h;UseDeclareFetch=0;",
                      "Driver={PostgreSQL Unicode};Server=h;UseDeclareFetch=0;"},
        // A data source comes first, without braces, for unixODBC to find it.
        TDriverString{"UID=x;DSN={poems}", "DSN=poems;UID=x"}));

} // namespace
