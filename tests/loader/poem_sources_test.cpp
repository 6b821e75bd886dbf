// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/poem_sources.h"

#include <gtest/gtest.h>

namespace {

TEST(PoemSources, QueriesAsTheLoaderRunsThem) {
    const char* rows[] = {
        "SELECT * FROM TBZ300 WHERE 1=1",
        "SELECT * FROM TB112 WHERE 1=1 AND ID<140 AND SENWORDS=5",
        "SELECT * FROM TB112 WHERE 1=1 AND ID>=140 AND ID<=269",
        "SELECT * FROM TB112 WHERE 1=1 AND ID>=270 AND ID<=342",
        "SELECT * FROM TB100 WHERE 1=1",
    };
    for (int i = 0; i < kPoemSourceCount; ++i) {
        EXPECT_EQ(RowsQuery(kPoemSources[i]), rows[i]);
        EXPECT_EQ(kPoemSources[i].Remote, i == 4);
    }
    EXPECT_EQ(CountQuery(kPoemSources[4]), "SELECT COUNT(*) AS Cnt FROM TB100 WHERE 1=1");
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
