// A settings file the user broke: the program reads the defaults, says once which file it
// could not read (naming it, never showing what is in it), and saving the options keeps the
// broken file as feihualing.ini.broken instead of writing over it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/message_box.h"
#include "app/settings_notice.h"
#include "config/settings.h"
#include "store/text_cp936.h"
#include "tests/support/no_permission_override.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A line that would change the settings if the file were read.
const std::string kSecretLine = "[Database]\nDatabasePassword=from-the-broken-file\n";

struct TBrokenCase {
    const char* Name;
    std::function<void(const fs::path&)> Make;
    bool NeedsPermissions;
};

std::string Garbage(size_t size) {
    std::mt19937 random(7);
    std::string out(size, '\0');
    for (char& c : out) {
        c = static_cast<char>(random());
    }
    return out;
}

const TBrokenCase kBroken[] = {
    {"BinaryGarbage", [](const fs::path& p) { WriteAll(p, kSecretLine + Garbage(4096)); }, false},
    {"FiftyMegabytes",
     [](const fs::path& p) {
         std::string text = kSecretLine;
         const std::string comment = "; " + std::string(97, 'x') + "\n";
         while (text.size() < (size_t{50} << 20)) {
             text += comment;
         }
         WriteAll(p, text);
     },
     false},
    {"OneLineOfAMegabyte",
     [](const fs::path& p) { WriteAll(p, kSecretLine + "; " + std::string(1 << 20, 'x') + "\n"); },
     false},
    {"InvalidUtf8", [](const fs::path& p) { WriteAll(p, kSecretLine + "; \xC0\xAF \xFF\xFE\n"); },
     false},
    {"CodePage936Text",
     [](const fs::path& p) { WriteAll(p, kSecretLine + Utf8ToAnsi("; 设置\n")); }, false},
    {"AFolder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, false},
    {"NoPermission",
     [](const fs::path& p) {
         WriteAll(p, kSecretLine);
         fs::permissions(p, fs::perms::none);
     },
     true},
};

class BrokenSettings : public testing::TestWithParam<TBrokenCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(programDir.isValid());
        ASSERT_TRUE(configHome.isValid());
        // A folder of each case's own: a file is named once per run, and each case is a
        // file of its own.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        oldConfigHome = old != nullptr ? old : "";
        setenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit().constData(), 1);
        unsetenv(kEnvDatabasePassword);
        unsetenv(kEnvRemoteConnectionString);
        user = UserSettingsPath();
        ASSERT_FALSE(user.empty());
        fs::create_directories(user.parent_path());
        Clean();
    }
    void TearDown() override {
        Clean();
        setenv("XDG_CONFIG_HOME", oldConfigHome.c_str(), 1);
    }
    void Clean() {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(user.parent_path(), ec)) {
            fs::permissions(entry.path(), fs::perms::owner_all, ec);
            fs::remove_all(entry.path(), ec);
        }
    }

    TSettings ReadSettings() const { return ::ReadSettings(programDir.path().toStdString() + "/"); }

    QTemporaryDir programDir;
    QTemporaryDir configHome;
    std::string oldConfigHome;
    fs::path user;
    std::vector<TMessageBoxCall> boxes;
};

TEST_P(BrokenSettings, DefaultsAreUsedTheFileIsNamedOnceAndKeptWhenSaving) {
    WriteAll(fs::path(programDir.path().toStdString()) / kSettingsFileName,
             "[Database]\nDatabasePassword=shipped\n");
    GetParam().Make(user);
    const bool isFolder = fs::is_directory(user);
    const std::string before = isFolder ? "" : ReadAll(user);

    TNoPermissionOverride asAUser;
    if (GetParam().NeedsPermissions && !asAUser.Effective()) {
        GTEST_SKIP() << "root without the means to give up its file access";
    }
    // Twice, as the program reads them at start and again at every load: one box.
    TSettingsNotices notices([this](const TMessageBoxCall& call) { boxes.push_back(call); });
    for (int i = 0; i < 2; ++i) {
        const TSettings s = ReadSettings();
        EXPECT_EQ(s.DatabasePassword, "shipped");
        EXPECT_EQ(s.UnreadableFiles, std::vector<std::string>{user.string()});
        notices.ReportUnreadable(s);
    }
    ASSERT_EQ(boxes.size(), 1u);
    const std::string text = AnsiToUtf8(boxes[0].Text);
    EXPECT_NE(text.find(user.string()), std::string::npos) << text;
    EXPECT_EQ(text.find("from-the-broken-file"), std::string::npos) << text;
    EXPECT_EQ(AnsiToUtf8(boxes[0].Caption), "提示");
    EXPECT_EQ(boxes[0].Icon, TMsgIcon::Warning);

    // Saving moves the file aside whole and writes a new one; a second broken file later
    // does not take the first one's place.
    std::string error;
    std::string kept;
    ASSERT_TRUE(WriteUserSection(kOptionsSection, {{"Hints", "1"}}, error, &kept)) << error;
    EXPECT_EQ(kept, user.string() + ".broken");
    EXPECT_EQ(fs::is_directory(kept), isFolder);
    fs::permissions(kept, fs::perms::owner_all);
    if (!isFolder) {
        EXPECT_EQ(ReadAll(kept), before);
    }
    EXPECT_EQ(ReadAll(user), "[Options]\nHints=1\n");
    EXPECT_TRUE(ReadSettings().UnreadableFiles.empty());

    WriteAll(user, "\xFF\n");
    ASSERT_TRUE(WriteUserSection(kOptionsSection, {{"Hints", "0"}}, error, &kept)) << error;
    EXPECT_EQ(kept, user.string() + ".broken.2");
    EXPECT_EQ(ReadAll(kept), "\xFF\n");

    notices.ReportKeptBroken(user.string(), kept);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(AnsiToUtf8(boxes[1].Text).find(kept), std::string::npos);
    EXPECT_EQ(boxes[1].Caption, boxes[0].Caption);

    // The new file broken again later in the run is reported again, once.
    WriteAll(user, "\xFF\n");
    for (int i = 0; i < 2; ++i) {
        notices.ReportUnreadable(ReadSettings());
    }
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].Text, boxes[0].Text);
}

// A file mended by hand and broken again later in the run is news again; while it stays
// broken, it is not.
class MendedSettings : public BrokenSettings {};

TEST_F(MendedSettings, AFileThatReadsAgainIsReportedWhenItBreaksAgain) {
    TSettingsNotices notices([this](const TMessageBoxCall& call) { boxes.push_back(call); });
    const std::vector<std::string> steps = {"\xFF\n", "\xFF\n", "[Options]\nHints=1\n", "\xFF\n"};
    std::vector<size_t> seen;
    for (const std::string& text : steps) {
        WriteAll(user, text);
        notices.ReportUnreadable(ReadSettings());
        seen.push_back(boxes.size());
    }
    EXPECT_EQ(seen, (std::vector<size_t>{1, 1, 1, 2}));
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenSettings, testing::ValuesIn(kBroken),
                         [](const auto& p) { return std::string(p.param.Name); });

// A byte order mark before the first line is no part of it: the file reads as without one,
// and saving keeps every other line.
TEST(SettingsWithByteOrderMark, AreReadAndRewrittenNormally) {
    QTemporaryDir programDir;
    unsetenv(kEnvDatabasePassword);
    const fs::path user = UserSettingsPath();
    fs::create_directories(user.parent_path());
    WriteAll(user, "\xEF\xBB\xBF[Database]\nDatabasePassword=marked\n[Options]\nHints=0\n");
    TSettings s = ReadSettings(programDir.path().toStdString() + "/");
    EXPECT_EQ(s.DatabasePassword, "marked");
    EXPECT_TRUE(s.UnreadableFiles.empty());
    EXPECT_EQ(s.Options, (TIniValues{{"Hints", "0"}}));

    std::string error;
    std::string kept;
    ASSERT_TRUE(WriteUserSection(kOptionsSection, {{"Hints", "1"}}, error, &kept)) << error;
    EXPECT_EQ(kept, "");
    EXPECT_EQ(ReadAll(user), "[Database]\nDatabasePassword=marked\n[Options]\nHints=1\n");
    fs::remove(user);
}

} // namespace
