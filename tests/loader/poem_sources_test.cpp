// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/poem_sources.h"

#include <gtest/gtest.h>
#include <iterator>

namespace {

// The five sources by index: the name the source dialog shows (and untitled poems are named
// after), the query for their rows, and where they are read from.
TEST(PoemSources, AreTheFiveDescribed) {
    const struct {
        const char* Name;
        const char* Rows;
        bool Remote;
    } described[] = {
        {"唐诗三百首", "SELECT * FROM TBZ300 WHERE 1=1", false},
        {"小学诗词", "SELECT * FROM TB112 WHERE 1=1 AND ID<140 AND SENWORDS=5", false},
        {"初中诗词", "SELECT * FROM TB112 WHERE 1=1 AND ID>=140 AND ID<=269", false},
        {"高中诗词", "SELECT * FROM TB112 WHERE 1=1 AND ID>=270 AND ID<=342", false},
        {"其他诗词", "SELECT * FROM TB100 WHERE 1=1", true},
    };
    static_assert(std::size(described) == kPoemSourceCount);
    for (int i = 0; i < kPoemSourceCount; ++i) {
        EXPECT_STREQ(kPoemSources[i].DisplayNameUtf8, described[i].Name) << i;
        EXPECT_EQ(RowsQuery(kPoemSources[i]), described[i].Rows);
        EXPECT_EQ(kPoemSources[i].Remote, described[i].Remote) << i;
    }
    // Counted before loading: the remote source only.
    EXPECT_EQ(CountQuery(kPoemSources[4]), "SELECT COUNT(*) AS Cnt FROM TB100 WHERE 1=1");
    EXPECT_STREQ(kLocalDatabaseFile, "db21.mdb");
}

TEST(PoemSources, LocalConnectionString) {
    EXPECT_EQ(LocalConnectionString("/opt/fhl/db21.mdb", "lark7391"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/fhl/db21.mdb;"
              "Jet OLEDB:Database Password=lark7391;Locale Identifier=2052;");
    // A ';' in the folder or the password must not cut the string apart.
    EXPECT_EQ(LocalConnectionString("/a;b/db21.mdb", "pw;x"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/a;b/db21.mdb\";"
              "Jet OLEDB:Database Password=\"pw;x\";Locale Identifier=2052;");
}

} // namespace
