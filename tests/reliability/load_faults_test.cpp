// The loader on a broken db21.mdb: every case ends in the standard error box with the
// database layer's message (never the password), the window keeps running, and a good file
// loads again afterwards.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/handler_guard.h"
#include "store/text_cp936.h"
#include "tests/loader/loader_fixture.h"

#include <QFile>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const char* const kPassword = "Sekr3t;pw\"x"; // also needs quoting in the connection string

struct TBrokenFile {
    const char* Name;
    // Replaces the good db21.mdb at path.
    void (*Break)(const fs::path& path);
};

void Truncate(const fs::path& path, uintmax_t size) {
    fs::resize_file(path, size);
}

const TBrokenFile kBroken[] = {
    {"Empty", [](const fs::path& p) { Truncate(p, 0); }},
    {"CutToItsFirstPage", [](const fs::path& p) { Truncate(p, 4096); }},
    {"CutInHalf", [](const fs::path& p) { Truncate(p, fs::file_size(p) / 2); }},
    {"NotAnAccessFile",
     [](const fs::path& p) { std::ofstream(p, std::ios::trunc) << "just some text\n"; }},
    {"OneThatCrashesMdbtools",
     [](const fs::path& p) {
         fs::copy_file(fs::path(FHL_SOURCE_DIR) / "tests/reliability/data/libmdb-segv.mdb", p,
                       fs::copy_options::overwrite_existing);
     }},
    {"Unreadable",
     [](const fs::path& p) {
         // Exists and opens, but reading it fails (EIO).
         fs::remove(p);
         fs::create_symlink("/proc/self/mem", p);
     }},
};

class BrokenDatabase : public TLoaderTest, public testing::WithParamInterface<TBrokenFile> {
  protected:
    void LoadGood() {
        std::vector<TPoemRow> rows;
        for (int i = 1; i <= 30; ++i) {
            TPoemRow r;
            r.Id = i;
            r.Title = "诗" + std::to_string(i);
            r.Content = kPoemText;
            rows.push_back(r);
        }
        WriteLocalDb("TBZ300", {"ID", "TITLE", "CONTENT"}, rows, kPassword);
        SetDatabasePassword(kPassword);
        w->Setup().FSourceIndex = 0;
        w->LoadPoems();
        ASSERT_EQ(w->Store().Count(), 30);
    }
    fs::path DbPath() const { return fs::path(dir.filePath("db21.mdb").toStdString()); }
};

TEST_P(BrokenDatabase, EndsInTheErrorBoxAndTheProgramGoesOn) {
    LoadGood();
    if (HasFatalFailure() || IsSkipped()) {
        return;
    }
    GetParam().Break(DbPath());
    boxes.clear();
    RunGuarded([&] { w->LoadPoems(); });

    EXPECT_FALSE(w->Loading());
    EXPECT_EQ(w->Store().Poems().size(), static_cast<size_t>(w->Store().Count()));
    EXPECT_LT(w->Store().Count(), 30);
    ASSERT_EQ(boxes.size(), 1u);
    const std::string text = AnsiToUtf8(boxes[0].Call.Text);
    if (AnsiToUtf8(boxes[0].Call.Caption) == "错误") {
        // Read to the end without finding a row.
        EXPECT_EQ(text, "数据库TBZ300表中没有适用诗句！");
    } else {
        EXPECT_EQ(AnsiToUtf8(boxes[0].Call.Caption), kAppTitleUtf8);
        EXPECT_EQ(boxes[0].Call.Icon, TMsgIcon::Error);
        EXPECT_FALSE(text.empty());
    }
    EXPECT_EQ(text.find("Sekr3t"), std::string::npos) << text;
    RecordProperty("message", text);

    // Put a good file back: the same window loads it.
    std::error_code ec;
    fs::remove(DbPath(), ec);
    LoadGood();
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenDatabase, testing::ValuesIn(kBroken),
                         [](const testing::TestParamInfo<TBrokenFile>& p) { return p.param.Name; });

TEST_F(TLoaderTest, WrongPasswordIsRefusedWithoutNamingEither) {
    WriteLocalDb("TBZ300", {"ID", "CONTENT"}, {TPoemRow{1, 5, {}, {}, {}, kPoemText, {}}},
                 kPassword);
    SetDatabasePassword("Wr0ngPw;x");
    RunGuarded([&] { w->LoadPoems(); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(boxes[0].Call.Text), "Not a valid password.");
    EXPECT_EQ(w->Store().Count(), 0);
}

} // namespace
