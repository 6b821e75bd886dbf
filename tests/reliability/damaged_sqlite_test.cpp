// 其他诗词 from a poems.sqlite that is damaged, odd or out of reach: every case ends in one of
// the loader's boxes or in an error passed on to the caller, never in a crash or a wait past
// the connection time-out, and the file is left as it was. Each case runs twice: with the
// connection string from the environment and from the settings file a user edits.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/settings.h"
#include "store/db/db_error.h"
#include "store/text_cp936.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/needs.h"
#include "tests/support/no_permission_override.h"

#include <QProcess>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

enum class TVia { Environment, UserSettingsFile };

enum class TOutcome {
    Loads,        // "连接成功" box, then the poems
    ConnectBox,   // the connection box alone; store empty
    ErrorPassedOn // "连接成功" box, then a database error to the caller
};

class TDamagedSqlite;

struct TSqliteCase {
    const char* Name;
    std::function<void(TDamagedSqlite&)> Prepare;
    TOutcome Outcome;
    int Poems;             // stored afterwards
    const char* Message;   // part of the error passed on, for ErrorPassedOn
    bool NeedsPermissions; // the case relies on permission bits
};

// 400 poems of two sentences each (several pages); poem 200 is long enough to spill over several
// pages.
constexpr int kRows = 400;
constexpr int kLongRow = 200;

std::string PoemsSql(const std::string& columns, const std::string& values) {
    return "PRAGMA page_size=4096;\n"
           "CREATE TABLE TB100 (" +
           columns +
           ");\n"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(kRows) + ")\nINSERT INTO TB100 SELECT " + values + " FROM n;\n";
}

// The content of row i: a sentence of its own with 月, then a shared one; the long row
// repeats its first sentence until it needs overflow pages.
const std::string kContent = "CASE WHEN i = " + std::to_string(kLongRow) +
                             " THEN replace(hex(zeroblob(3000)), '00', char(19968 + i) || "
                             "'明月光，') || '疑是地上霜。' ELSE char(19968 + i) || "
                             "'明月光，疑是地上霜。' END";

class TDamagedSqlite : public TLoaderTest,
                       public testing::WithParamInterface<std::tuple<TSqliteCase, TVia>> {
  public:
    void SetUp() override {
        TLoaderTest::SetUp();
        if (std::string(FHL_SQLITE3).empty()) {
            FHL_MISSING() << "the sqlite3 command is not installed (scripts/setup installs it)";
        }
        folder = fs::path(dir.path().toStdString()) / "db";
        fs::create_directories(folder);
        file = folder / "poems.sqlite";
        configHome = fs::path(dir.path().toStdString()) / "config";
        const char* old = std::getenv("XDG_CONFIG_HOME");
        oldConfigHome = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        w->Setup().FSourceIndex = 4;
    }

    void TearDown() override {
        if (locker.state() != QProcess::NotRunning) {
            locker.kill();
            locker.waitForFinished();
        }
        // Give the folder back its permissions so that it can be removed.
        std::error_code ec;
        fs::permissions(folder, fs::perms::owner_all, ec);
        if (oldConfigHome) {
            setenv("XDG_CONFIG_HOME", oldConfigHome->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        TLoaderTest::TearDown();
    }

    void Sqlite(const std::string& sql, std::string* out = nullptr) {
        QProcess p;
        p.start(FHL_SQLITE3, {QString::fromStdString(file.string())});
        ASSERT_TRUE(p.waitForStarted());
        p.write(QByteArray::fromStdString(sql));
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished());
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        if (out != nullptr) {
            *out = p.readAllStandardOutput().toStdString();
        }
    }

    void MakePoems() {
        Sqlite(PoemsSql("TITLE TEXT, AUTHOR TEXT, DYNASTY TEXT, CONTENT TEXT, FAME INTEGER",
                        "'T' || i, '李白', '唐', " + kContent + ", i"));
    }

    // The page numbers of one kind ('leaf', 'internal', 'overflow') of TB100.
    std::vector<int> Pages(const std::string& kind) {
        std::string out;
        Sqlite("SELECT pageno FROM dbstat WHERE name = 'TB100' AND pagetype = '" + kind +
                   "' ORDER BY pageno;\n",
               &out);
        std::vector<int> pages;
        std::istringstream lines(out);
        for (int n = 0; lines >> n;) {
            pages.push_back(n);
        }
        return pages;
    }

    void ZeroPage(int page) {
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(static_cast<std::streamoff>(page - 1) * 4096);
        const std::string zeros(4096, '\0');
        f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }

    // The connection string as shipped, naming this case's file.
    std::string Conn() const {
        return "Driver=SQLite3;Database=" + file.string() + ";NoCreat=1;StepAPI=1;";
    }

    void UseConnectionString(TVia via) {
        if (via == TVia::Environment) {
            SetRemoteConnectionString(Conn());
            return;
        }
        unsetenv(kEnvRemoteConnectionString);
        fs::create_directories(configHome / "feihualing");
        std::ofstream ini(configHome / "feihualing" / "feihualing.ini");
        ini << "[Database]\nRemoteConnectionString=" << Conn() << "\n";
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : boxes) {
            out.push_back(AnsiToUtf8(b.Call.Text));
        }
        return out;
    }

    fs::path folder;
    fs::path file;
    fs::path configHome;
    std::optional<std::string> oldConfigHome;
    QProcess locker; // holds a write transaction in the locked case
};

const char* const kConnected = "连接成功，你现在可以开始了......";
const char* const kNotConnected = "远程数据库连接不成功，请检查网络后再试。";

void TruncatedAtHalf(TDamagedSqlite& t) {
    t.MakePoems();
    fs::resize_file(t.file, fs::file_size(t.file) / 2);
}

void ZeroedLeafPage(TDamagedSqlite& t) {
    t.MakePoems();
    const std::vector<int> leaves = t.Pages("leaf");
    ASSERT_GE(leaves.size(), 2u);
    t.ZeroPage(leaves[leaves.size() / 2]);
}

// The row count reads every leaf but no overflow page: the rows before the long one are read,
// then its content cannot be.
void ZeroedOverflowPage(TDamagedSqlite& t) {
    t.MakePoems();
    const std::vector<int> overflow = t.Pages("overflow");
    ASSERT_GE(overflow.size(), 2u);
    t.ZeroPage(overflow[overflow.size() / 2]);
}

void NotSqlite(TDamagedSqlite& t) {
    std::ofstream(t.file, std::ios::binary) << std::string(10000, 'x');
}

void EmptyFile(TDamagedSqlite& t) {
    std::ofstream(t.file, std::ios::binary).flush();
}

void NoTb100(TDamagedSqlite& t) {
    t.Sqlite("CREATE TABLE TB101 (CONTENT TEXT);\n"
             "INSERT INTO TB101 VALUES ('床前明月光，疑是地上霜。');\n");
}

void NoContent(TDamagedSqlite& t) {
    t.Sqlite(PoemsSql("TITLE TEXT, AUTHOR TEXT, TEXT_ TEXT", "'T' || i, '李白', 'x'"));
}

void NoTitle(TDamagedSqlite& t) {
    t.Sqlite(PoemsSql("AUTHOR TEXT, CONTENT TEXT", "'李白', " + kContent));
}

void FameAsText(TDamagedSqlite& t) {
    t.Sqlite(PoemsSql("TITLE TEXT, CONTENT TEXT, FAME TEXT",
                      "'T' || i, " + kContent + ", 'famous ' || i"));
}

// Another process in the middle of a write transaction: SQLite keeps readers out.
void LockedByAWriter(TDamagedSqlite& t) {
    t.MakePoems();
    t.locker.start(FHL_SQLITE3, {QString::fromStdString(t.file.string())});
    ASSERT_TRUE(t.locker.waitForStarted());
    t.locker.write("BEGIN EXCLUSIVE;\nUPDATE TB100 SET FAME = 0;\nSELECT 'held';\n");
    while (!t.locker.readAllStandardOutput().contains("held")) {
        ASSERT_TRUE(t.locker.waitForReadyRead(60000)) << "the writer never took its lock";
    }
}

void FileUnreadable(TDamagedSqlite& t) {
    t.MakePoems();
    fs::permissions(t.file, fs::perms::none);
}

void FolderClosed(TDamagedSqlite& t) {
    t.MakePoems();
    fs::permissions(t.folder, fs::perms::none);
}

// A folder that can be entered but not listed: the file opens by its name.
void FolderUnlisted(TDamagedSqlite& t) {
    t.MakePoems();
    fs::permissions(t.folder, fs::perms::owner_exec | fs::perms::owner_write);
}

// A writer died in the middle of a transaction (its pages half written, the journal left
// behind), and the folder and files are read-only (an installed copy, say), so the journal
// cannot be played back and removed.
void ReadOnlyFolderWithJournal(TDamagedSqlite& t) {
    t.MakePoems();
    const fs::path copy = t.folder / "copy";
    fs::create_directories(copy);
    QProcess writer;
    writer.start(FHL_SQLITE3, {QString::fromStdString(t.file.string())});
    ASSERT_TRUE(writer.waitForStarted());
    // A cache of one page makes the writer put changed pages into the file before commit.
    writer.write("PRAGMA cache_size=1;\nBEGIN;\nUPDATE TB100 SET CONTENT = 'x', TITLE = 'y';\n"
                 "SELECT 'written';\n");
    while (!writer.readAllStandardOutput().contains("written")) {
        ASSERT_TRUE(writer.waitForReadyRead(60000));
    }
    fs::copy_file(t.file, copy / "poems.sqlite");
    fs::copy_file(fs::path(t.file.string() + "-journal"), copy / "poems.sqlite-journal");
    writer.kill();
    writer.waitForFinished();
    fs::remove(t.file);
    fs::remove(fs::path(t.file.string() + "-journal"));
    fs::rename(copy / "poems.sqlite", t.file);
    fs::rename(copy / "poems.sqlite-journal", fs::path(t.file.string() + "-journal"));
    fs::remove(copy);
    fs::permissions(t.file, fs::perms::owner_read);
    fs::permissions(fs::path(t.file.string() + "-journal"), fs::perms::owner_read);
    fs::permissions(t.folder, fs::perms::owner_read | fs::perms::owner_exec);
}

void SpacesAndChinese(TDamagedSqlite& t) {
    t.folder = t.folder / "诗 词 库";
    fs::create_directories(t.folder);
    t.file = t.folder / "我的 poems.sqlite";
    t.MakePoems();
}

TEST_P(TDamagedSqlite, EndsInABoxOrAnErrorAndLeavesTheFileAsItWas) {
    const TSqliteCase& c = std::get<0>(GetParam());
    c.Prepare(*this);
    if (HasFatalFailure() || IsSkipped()) {
        return;
    }
    UseConnectionString(std::get<1>(GetParam()));
    std::error_code ec;
    const std::string before = ReadAll(file);
    const bool hadJournal = fs::exists(fs::path(file.string() + "-journal"), ec);

    const bool writerHeldLock = locker.state() == QProcess::Running;
    std::string error;
    {
        TNoPermissionOverride asAUser;
        if (c.NeedsPermissions && !asAUser.Effective()) {
            GTEST_SKIP() << "root without the means to give up its file access";
        }
        try {
            w->LoadPoems();
        } catch (const TDbError& e) {
            error = e.what();
        }
    }
    // Where a writer held its lock, it holds it still: the load ended by the driver's own wait
    // running out (DriverString.IsWhatTheDriverManagerGets: half the connection time-out), not
    // by the lock going away.
    if (writerHeldLock) {
        EXPECT_EQ(locker.state(), QProcess::Running) << "the writer let go during the load";
    }
    EXPECT_EQ(w->Screen().FProgressBar, nullptr);
    EXPECT_EQ(w->Screen().FProgressLabel, nullptr);
    EXPECT_EQ(w->Store().Count(), c.Poems);
    switch (c.Outcome) {
    case TOutcome::Loads:
        EXPECT_EQ(error, "");
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kConnected}));
        break;
    case TOutcome::ConnectBox:
        EXPECT_EQ(error, "");
        ASSERT_EQ(BoxTexts(), (std::vector<std::string>{kNotConnected}));
        EXPECT_EQ(boxes[0].Call.Icon, TMsgIcon::Error);
        break;
    case TOutcome::ErrorPassedOn:
        EXPECT_NE(error.find(c.Message), std::string::npos) << error;
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kConnected}));
        break;
    }
    // Nothing written, nothing removed.
    fs::permissions(folder, fs::perms::owner_all, ec);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
    if (locker.state() != QProcess::NotRunning) {
        locker.kill();
        locker.waitForFinished();
    }
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(fs::exists(fs::path(file.string() + "-journal"), ec), hadJournal);
}

const TSqliteCase kCases[] = {
    {"TruncatedAtHalf", TruncatedAtHalf, TOutcome::ConnectBox, 0, "", false},
    {"ZeroedPageAmongTheRows", ZeroedLeafPage, TOutcome::ErrorPassedOn, 0, "malformed", false},
    {"ZeroedPageOfOneLongRow", ZeroedOverflowPage, TOutcome::ErrorPassedOn, kLongRow - 1,
     "malformed", false},
    {"NotAnSqliteFile", NotSqlite, TOutcome::ConnectBox, 0, "", false},
    {"EmptyFile", EmptyFile, TOutcome::ConnectBox, 0, "", false},
    {"NoTableTB100", NoTb100, TOutcome::ErrorPassedOn, 0, "no such table", false},
    {"NoContentColumn", NoContent, TOutcome::ErrorPassedOn, 0, "Item cannot be found", false},
    {"NoTitleColumn", NoTitle, TOutcome::Loads, kRows, "", false},
    {"FameHoldingText", FameAsText, TOutcome::Loads, kRows, "", false},
    {"LockedByAWriteTransaction", LockedByAWriter, TOutcome::ConnectBox, 0, "", false},
    {"FileWithoutReadPermission", FileUnreadable, TOutcome::ConnectBox, 0, "", true},
    {"FolderWithoutAnyPermission", FolderClosed, TOutcome::ConnectBox, 0, "", true},
    {"FolderThatCannotBeListed", FolderUnlisted, TOutcome::Loads, kRows, "", true},
    {"ReadOnlyFolderWithLeftoverJournal", ReadOnlyFolderWithJournal, TOutcome::ConnectBox, 0, "",
     true},
    {"PathWithSpacesAndChinese", SpacesAndChinese, TOutcome::Loads, kRows, "", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, TDamagedSqlite,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values(TVia::Environment,
                                                          TVia::UserSettingsFile)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).Name) +
                                    (std::get<1>(p.param) == TVia::Environment
                                         ? "_FromEnvironment"
                                         : "_FromUserSettings");
                         });

} // namespace
