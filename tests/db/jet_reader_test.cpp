// The Jet provider's reader program on files the test writes: rows arrive through one
// reader per connection, refusals come before any reader starts, a query left early ends
// its reader, and a damaged file ends in a database error.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jet_writer.h"
#include "store/db/child_process.h"
#include "store/db/db_connection.h"
#include "store/db/jet_provider.h"
#include "store/db/poem_sources.h"
#include "store/text_cp936.h"
#include "tests/support/build_paths.h"

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Children of this process that still exist (reaped ones are gone from /proc).
int LiveChildren() {
    int count = 0;
    DIR* proc = opendir("/proc");
    while (dirent* entry = readdir(proc)) {
        // Entries of /proc that are not processes have no such file, so reading a line from them
        // fails and they are skipped.
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        // The search is for the last closing parenthesis because a process name may itself contain
        // blanks and parentheses, which would shift the fields after it.
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        // pid (comm) state ppid ...
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        count += ppid == getpid() ? 1 : 0;
    }
    closedir(proc);
    return count;
}

class JetReader : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // directories.
        dir = fs::temp_directory_path() /
              ("fhl_jet_reader_" + std::to_string(getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        TJetTable t{"TBZ300",
                    {{"ID", TJetColumnType::Long},
                     {"TITLE", TJetColumnType::Text, 100},
                     {"CONTENT", TJetColumnType::Memo}},
                    {}};
        // IDs start at 0, so a condition such as ID<10 matches ten rows, 0 to 9.
        for (int i = 0; i < kRows; ++i) {
            t.Rows.push_back({int32_t{i}, std::u16string(u"静夜思"),
                              std::u16string(u"床前明月光，疑是地上霜。举头望明月，低头思故乡。")});
        }
        WriteJetFile({{t}, u"lark7391", 45000.5}, File());
    }
    void TearDown() override {
        // With an error code remove_all reports trouble here instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string File() const { return (dir / "db21.mdb").string(); }
    std::string ConnString(const std::string& password = "lark7391") const {
        return LocalConnectionString(File(), password);
    }

    static constexpr int kRows = 3000;
    fs::path dir;
};

// Counts the rows of a statement read to its end. The query is not closed by hand; it goes away on
// return, before the caller runs its next statement.
size_t ReadRows(TDbConnection& c, const std::string& sql) {
    TDbQuery q(c);
    q.SetSql(sql);
    q.Open();
    size_t rows = 0;
    while (!q.Eof()) {
        // Field texts arrive in the ANSI code page, so the UTF-8 literal has to be converted
        // before comparing.
        EXPECT_EQ(q.FieldByNameText("TITLE"), Utf8ToAnsi("静夜思"));
        ++rows;
        q.Next();
    }
    return rows;
}

TEST_F(JetReader, OneReaderServesTheWholeConnection) {
    // The counter covers the whole test process, so only the difference from this starting value
    // says anything about this test.
    const unsigned long before = ChildProcessesStarted();
    TDbConnection c;
    c.SetJetReaderPath(BuildJetReader());
    c.SetConnectionString(ConnString());
    c.Open();
    // TBZ300 is the only table in the file, so the statement of the first poem source has to read
    // it.
    EXPECT_EQ(ReadRows(c, RowsQuery(kPoemSources[0])), size_t{kRows});
    EXPECT_EQ(ReadRows(c, "SELECT * FROM TBZ300 WHERE 1=1 AND ID<10"), 10u);
    TDbQuery missing(c);
    missing.SetSql("SELECT * FROM TB112 WHERE 1=1");
    // The refused statement sits between good ones to show that an error leaves the running reader
    // usable.
    EXPECT_THROW(missing.Open(), TDbError);
    EXPECT_EQ(ReadRows(c, RowsQuery(kPoemSources[0])), size_t{kRows});
    // One start covers all four statements, the failed one included.
    EXPECT_EQ(ChildProcessesStarted() - before, 1u);
    EXPECT_EQ(LiveChildren(), 1);
    c.Close();
    EXPECT_EQ(LiveChildren(), 0);
}

TEST_F(JetReader, AQueryLeftEarlyEndsItsReader) {
    TDbConnection c;
    c.SetJetReaderPath(BuildJetReader());
    c.SetConnectionString(ConnString());
    c.Open();
    {
        // The inner block destroys the query while rows are still unread, which is what has to end
        // the reader; the connection itself stays open.
        TDbQuery q(c);
        q.SetSql(RowsQuery(kPoemSources[0]));
        q.Open();
        q.Next();
        EXPECT_FALSE(q.Eof());
    }
    EXPECT_EQ(LiveChildren(), 0);
    // The connection still works: the next statement starts a reader of its own.
    EXPECT_EQ(ReadRows(c, "SELECT * FROM TBZ300 WHERE 1=1 AND ID<3"), 3u);
    c.Close();
    EXPECT_EQ(LiveChildren(), 0);
}

TEST_F(JetReader, LongMemoTextsComeBackWhole) {
    // Lengths in characters (three bytes each as the reader reads them): short, filling the
    // first buffer exactly, past it, and past the second one.
    const std::vector<size_t> lengths = {12, 21845, 40000, 400000};
    TJetTable t{"TBZ300",
                {{"ID", TJetColumnType::Long},
                 {"TITLE", TJetColumnType::Text, 100},
                 {"CONTENT", TJetColumnType::Memo}},
                {}};
    for (size_t i = 0; i < lengths.size(); ++i) {
        t.Rows.push_back({static_cast<int32_t>(i), std::u16string(u"静夜思"),
                          std::u16string(lengths[i], u'床')});
    }
    const fs::path file = dir / "long.mdb";
    WriteJetFile({{t}, u"lark7391", 45000.5}, file.string());

    TDbConnection c;

    c.SetJetReaderPath(BuildJetReader());
    c.SetConnectionString(LocalConnectionString(file.string(), "lark7391"));
    c.Open();
    TDbQuery q(c);
    q.SetSql("SELECT * FROM TBZ300 WHERE 1=1");
    q.Open();
    std::vector<size_t> seen;
    while (!q.Eof()) {
        const std::string content = q.FieldByNameText("CONTENT");
        // This checks that every byte is one of the two that encode the character; together with
        // the length below it catches foreign or missing bytes.
        EXPECT_EQ(content.find_first_not_of(Utf8ToAnsi("床")), std::string::npos);
        // The character takes two bytes in code page 936, so half the size is the number of
        // characters.
        seen.push_back(content.size() / 2);
        q.Next();
    }
    EXPECT_EQ(seen, lengths);
}

TEST_F(JetReader, RefusalsComeFromTheFilesHeaderWithoutAReader) {
    const struct {
        std::string Path;
        std::string Password;
        std::string Message;
    } cases[] = {
        {File(), "Lark7391", "Not a valid password."},
        {File(), "", "Not a valid password."},
        {(dir / "none.mdb").string(), "lark7391",
         "Could not find file '" + (dir / "none.mdb").string() + "'."},
    };
    // Taken before the loop and compared after it: an unchanged count proves that no case got as
    // far as starting a reader.
    const unsigned long before = ChildProcessesStarted();
    for (const auto& c : cases) {
        TDbConnection conn;
        conn.SetJetReaderPath(BuildJetReader());
        conn.SetConnectionString(LocalConnectionString(c.Path, c.Password));
        try {
            conn.Open();
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "opened " << c.Path << " with '" << c.Password << "'";
        } catch (const TDbError& e) {
            EXPECT_EQ(e.what(), c.Message);
        }
        EXPECT_FALSE(conn.Connected());
    }
    EXPECT_EQ(ChildProcessesStarted(), before);
}

TEST_F(JetReader, ADamagedFileIsADatabaseErrorAndNoReaderStays) {
    // A file that mdbtools crashed on when measured; its header still reads.
    const fs::path crashing = fs::path(FHL_SOURCE_DIR) / "tests/reliability/data/libmdb-segv.mdb";
    // A file whose header reads but whose catalog is gone.
    std::vector<char> bytes(fs::file_size(File()));
    std::ifstream(File(), std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The first 4096 bytes stay as written, so the password check passes and the damage is met
    // only when the catalog is read.
    std::fill(bytes.begin() + 4096, bytes.end(), '\xff');
    const fs::path wiped = dir / "wiped.mdb";
    std::ofstream(wiped, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    for (const fs::path& path : {crashing, wiped}) {
        // If nothing is thrown this stays empty, and the search for the path below then fails the
        // test.
        std::string error;
        try {
            // Declared inside the try block so that the connection is destroyed before the count
            // of children is taken.
            TDbConnection c;
            c.SetJetReaderPath(BuildJetReader());
            c.SetConnectionString(LocalConnectionString(path.string(), "lark7391"));
            c.Open();
            // The error may come from Open or from reading the rows; both are accepted as long as
            // the message names the file.
            ReadRows(c, RowsQuery(kPoemSources[0]));
        } catch (const TDbError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(path.string()), std::string::npos) << path << ": " << error;
        EXPECT_EQ(LiveChildren(), 0);
    }
}

TEST_F(JetReader, AMissingReaderProgramIsADatabaseError) {
    TDbConnection c;
    c.SetJetReaderPath((dir / "no-reader").string());
    c.SetConnectionString(ConnString());
    std::string error;
    try {
        c.Open();
    } catch (const TDbError& e) {
        error = e.what();
    }
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("Cannot start the database reader", 0), 0u) << error;
    EXPECT_FALSE(c.Connected());
}

} // namespace
