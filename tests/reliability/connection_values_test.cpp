// Values written into connection strings come back unchanged, whatever they hold; found by
// fuzz_connection_string (a value made of quotes lost them in the ODBC form).
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/connection_string.h"
#include "store/db/provider_select.h"

#include <gtest/gtest.h>

namespace {

class ValueRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(ValueRoundTrip, OleDbAndOdbcFormsGiveTheValueBack) {
    const std::string& v = GetParam();
    const TConnParams ole = TConnParams::Parse("A=" + QuoteConnValue(v) + ";B=1");
    EXPECT_EQ(ole.Find("A"), v);
    EXPECT_EQ(ole.Items().size(), 2u);
    const TConnParams odbc = TConnParams::Parse("A=" + OdbcConnValue(v) + ";B=1");
    EXPECT_EQ(odbc.Find("A"), v);
    EXPECT_EQ(odbc.Items().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Values, ValueRoundTrip,
                         testing::Values("'''''", "'ab", "\"ab", "'ab'", "\"a;b\"", "a'b", "{x}",
                                         "}", " a", "a=b;c", ""));

TEST(SqlServerPassword, StartingWithAQuoteReachesTheDriverWhole) {
    const TProviderChoice c = ChooseProvider(
        "Provider=SQLOLEDB;Data Source=db;Initial Catalog=P;User ID=u;Password=\"'pw\"");
    EXPECT_EQ(TConnParams::Parse(c.OdbcConnectionString).Find("PWD"), "'pw");
    EXPECT_NE(c.OdbcConnectionString.find("PWD={'pw}"), std::string::npos)
        << c.OdbcConnectionString;
}

} // namespace
