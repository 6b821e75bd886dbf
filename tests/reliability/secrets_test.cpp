// Secrets stay out of every error text, also when a driver echoes the connection string, and
// the settings file the build writes beside the program holds no secret of its own.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/db_connection.h"
#include "tests/support/build_paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string OpenError(const std::string& connectionString) {
    try {
        TDbConnection c;
        c.SetJetReaderPath(BuildJetReader());
        c.SetConnectionString(connectionString);
        c.Open();
    } catch (const TDbError& e) {
        return e.what();
    }
    return "";
}

struct TSecretCase {
    const char* Name;
    const char* ConnectionString;
};

class DriverError : public testing::TestWithParam<TSecretCase> {};

TEST_P(DriverError, NamesNeitherTheStringNorThePassword) {
    const std::string message = OpenError(GetParam().ConnectionString);
    ASSERT_FALSE(message.empty()) << "connected";
    EXPECT_EQ(message.find("Sekr3tPw"), std::string::npos) << message;
    EXPECT_EQ(message.find(GetParam().ConnectionString), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DriverError,
    testing::Values(
        // The driver manager echoes the library it could not load: here it holds the secret.
        TSecretCase{"DriverPathEchoed", "Driver=/nonexistent/Sekr3tPw.so;UID=u;PWD=Sekr3tPw"},
        TSecretCase{"BracedPassword", "Driver={/nonexistent/Sekr3tPw;x.so};UID=u;PWD={Sekr3tPw;x}"},
        TSecretCase{"UnknownDsn", "DSN=Sekr3tPw;UID=u;PWD=Sekr3tPw"},
        // A password outside ASCII, echoed inside the library's path.
        TSecretCase{"ChinesePassword",
                    "Driver=/nonexistent/密Sekr3tPw码.so;UID=u;PWD=密Sekr3tPw码"},
        TSecretCase{"SqlServerClosedPort",
                    "Provider=SQLOLEDB;Data Source=127.0.0.1,1;Initial Catalog=p;User "
                    "ID=u;Password=Sekr3tPw;Connect Timeout=3"},
        TSecretCase{"JetWrongPassword",
                    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/nonexistent/x.mdb;Jet "
                    "OLEDB:Database Password=Sekr3tPw;"},
        TSecretCase{"Unparsable", "Driver={x;PWD=Sekr3tPw"}),
    [](const testing::TestParamInfo<TSecretCase>& p) { return p.param.Name; });

// Every user reads the shipped file, so it holds nothing but the default database password
// and the path of the embedded database; nobody but its owner writes it.
TEST(SettingsFile, BesideTheProgramHoldsNoAccountAndOnlyItsOwnerWritesIt) {
    const fs::path ini = fs::path(FHL_BIN_DIR) / "feihualing.ini";
    ASSERT_TRUE(fs::exists(ini)) << ini;
    const fs::perms p = fs::status(ini).permissions();
    EXPECT_EQ(p & (fs::perms::group_write | fs::perms::others_write), fs::perms::none);
    EXPECT_NE(p & fs::perms::others_read, fs::perms::none);
    std::ifstream in(ini);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("RemoteConnectionString=", 0) == 0) {
            for (const char* key : {"PWD=", "Pwd=", "Password=", "UID=", "Uid=", "User ID="}) {
                EXPECT_EQ(line.find(key), std::string::npos) << key;
            }
        }
    }
}

} // namespace
