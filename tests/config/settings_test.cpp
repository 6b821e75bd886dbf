// The settings: the shipped file beside the program, the user's file, then the environment;
// the published default password when none of them names one.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// A failed ASSERT leaves only this helper, not the test that called it. Both keys are always
// written, and the file is closed on return, so a ReadSettings() that follows sees the whole text.
void WriteIni(const QString& path, const std::string& password, const std::string& remote) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const std::string text =
        "[Database]\nDatabasePassword=" + password + "\nRemoteConnectionString=" + remote + "\n";
    f.write(text.c_str());
}

class Settings : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(programDir.isValid());
        // The environment overrides the files, so a variable set in the developer's shell would
        // change the results.
        unsetenv(kEnvDatabasePassword);
        unsetenv(kEnvRemoteConnectionString);
        unsetenv(kEnvClassConnectionString);
        userIni = QString::fromStdString(UserSettingsPath());
        ASSERT_FALSE(userIni.isEmpty());
    }
    void TearDown() override {
        // The temporary folder deletes itself, but the user's file lies outside it and would leak
        // into the next test.
        QFile::remove(userIni);
        unsetenv(kEnvDatabasePassword);
        unsetenv(kEnvRemoteConnectionString);
        unsetenv(kEnvClassConnectionString);
    }
    QString ShippedIni() const { return programDir.filePath(kSettingsFileName); }
    // The leading :: picks the global function; without it this member would hide it. The folder
    // is passed with a closing slash.
    TSettings ReadSettings() const { return ::ReadSettings(programDir.path().toStdString() + "/"); }

    QTemporaryDir programDir;
    QString userIni;
};

TEST_F(Settings, TheUsersFileLiesInTheTestsOwnConfigurationFolder) {
    const QString home = QDir::homePath();
    // WriteIni and TearDown overwrite and delete this file, so it must not be the developer's real
    // one.
    EXPECT_FALSE(userIni.startsWith(home + "/.config/")) << userIni.toStdString();
    EXPECT_TRUE(userIni.endsWith("/feihualing/feihualing.ini")) << userIni.toStdString();
}

TEST_F(Settings, WithoutAnyFileThePublishedDefaultPasswordIsUsed) {
    const TSettings s = ReadSettings();
    EXPECT_EQ(s.DatabasePassword, kDefaultDatabasePassword);
    // The literal pins the value itself: changing the constant alone would still satisfy the line
    // above.
    EXPECT_EQ(s.DatabasePassword, "lark7391");
    EXPECT_TRUE(s.RemoteConnectionString.empty());
}

// Each source overrides the ones before it, one setting at a time.
TEST_F(Settings, ShippedFileThenUsersFileThenEnvironment) {
    struct TCase {
        const char* Name;
        bool Shipped;
        bool User;
        bool Env;
        const char* Password;
    };
    const TCase cases[] = {
        {"shipped only", true, false, false, "shipped"},
        {"user over shipped", true, true, false, "user"},
        {"user alone", false, true, false, "user"},
        {"environment over both", true, true, true, "env"},
        {"environment alone", false, false, true, "env"},
    };
    for (const TCase& c : cases) {
        // SetUp runs once for the whole test and not for each case, so every round clears both
        // files and the variable itself.
        QFile::remove(ShippedIni());
        QFile::remove(userIni);
        unsetenv(kEnvDatabasePassword);
        if (c.Shipped) {
            WriteIni(ShippedIni(), "shipped", "Driver=shipped");
        }
        if (c.User) {
            WriteIni(userIni, "user", "Driver=user");
        }
        if (c.Env) {
            setenv(kEnvDatabasePassword, "env", 1);
        }
        const TSettings s = ReadSettings();
        EXPECT_EQ(s.DatabasePassword, c.Password) << c.Name;
        // Only the password's variable is set here, so the remote string still comes from the
        // files. "environment over both" expects the password "env" together with "Driver=user".
        const std::string remote = c.User ? "Driver=user" : c.Shipped ? "Driver=shipped" : "";
        EXPECT_EQ(s.RemoteConnectionString, remote) << c.Name;
    }
}

TEST_F(Settings, ValuesAreTakenWholeWithTheirSemicolonsAndEqualSigns) {
    WriteIni(ShippedIni(), "  a=b;c  ", "Driver={x};Server=h.dsn.example;PWD=p=q;");
    const TSettings s = ReadSettings();
    // Spaces around a value are trimmed, while the signs inside it stay.
    EXPECT_EQ(s.DatabasePassword, "a=b;c");
    EXPECT_EQ(s.RemoteConnectionString, "Driver={x};Server=h.dsn.example;PWD=p=q;");
}

// The class server's string sits beside the remote one and is overridden the same way.
TEST_F(Settings, TheClassServerStringFromTheFilesThenTheEnvironment) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(userIni).path()));
    QFile f(userIni);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Database]\nClassConnectionString=host=h.example dbname=d password=p=q\n");
    // Closed by hand because f lives until the end of the test, and buffered text might not be on
    // disk when the next line reads it.
    f.close();
    EXPECT_EQ(ReadSettings().ClassConnectionString, "host=h.example dbname=d password=p=q");
    // The file stays in place, so this shows the variable winning over it, and that each
    // ReadSettings() call looks at the sources anew.
    setenv(kEnvClassConnectionString, "host=env.example", 1);
    const TSettings s = ReadSettings();
    EXPECT_EQ(s.ClassConnectionString, "host=env.example");
    EXPECT_TRUE(s.RemoteConnectionString.empty());
}

} // namespace
