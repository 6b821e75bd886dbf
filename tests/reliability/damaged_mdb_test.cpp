// Damaged .mdb files through the Jet provider: each ends in rows or a TDbError, never in a
// crash or a hang of the program. Among them are the files on which mdbtools itself crashed
// or looped when measured (docs/reliability.md).
// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jet_writer.h"
#include "store/db/db_connection.h"
#include "store/db/poem_sources.h"
#include "tests/support/build_paths.h"
#include "tests/support/needs.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(FHL_SOURCE_DIR) / "tests/reliability/data";
const fs::path kAccess = fs::path(FHL_SHARED_FIXTURES) / "access";

std::vector<unsigned char> WriterImage() {
    TJetTable t{"TBZ300",
                {{"ID", TJetColumnType::Long},
                 {"TITLE", TJetColumnType::Text, 100},
                 {"CONTENT", TJetColumnType::Memo}},
                {}};
    for (int i = 0; i < 40; ++i) {
        t.Rows.push_back({int32_t{i}, std::u16string(u"静夜思"),
                          std::u16string(u"床前明月光，疑是地上霜。举头望明月，低头思故乡。")});
    }
    return BuildJetImage({{t}, u"", 45000.5});
}

struct TOutcome {
    bool Opened = false;
    size_t Rows = 0;
    std::string Error;
    std::vector<std::string> Contents; // the CONTENT of each row read
};

// Opens and reads the file as the loader does for source 0.
TOutcome ReadAll(const fs::path& path, const std::string& password = "") {
    TOutcome out;
    try {
        TDbConnection c;
        c.SetJetReaderPath(BuildJetReader());
        c.SetConnectionString(LocalConnectionString(path.string(), password));
        c.Open();
        out.Opened = true;
        TDbQuery q(c);
        q.SetSql(RowsQuery(kPoemSources[0]));
        q.Open();
        while (!q.Eof()) {
            out.Contents.push_back(q.FieldByNameText("CONTENT"));
            ++out.Rows;
            q.Next();
        }
    } catch (const TDbError& e) {
        out.Error = e.what();
    }
    return out;
}

class DamagedFile : public testing::Test {
  protected:
    void TearDown() override {
        std::error_code ec;
        fs::remove(path, ec);
    }
    void Write(const std::vector<unsigned char>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    fs::path path = fs::temp_directory_path() /
                    ("fhl_damaged_" + std::to_string(getpid()) + "_" +
                     testing::UnitTest::GetInstance()->current_test_info()->name() + ".mdb");
};

TEST_F(DamagedFile, TheWritersFileReadsWhole) {
    Write(WriterImage());
    const TOutcome o = ReadAll(path);
    EXPECT_EQ(o.Error, "");
    EXPECT_EQ(o.Rows, 40u);
}

TEST_F(DamagedFile, CutShortAtAnyPageIsAnErrorOrFewerRows) {
    const std::vector<unsigned char> whole = WriterImage();
    Write(whole);
    const TOutcome intact = ReadAll(path);
    ASSERT_EQ(intact.Rows, 40u) << intact.Error;
    const std::string text = intact.Contents.front();
    for (size_t size : {size_t{0}, size_t{1}, size_t{100}, size_t{2047}, size_t{4096}, size_t{4097},
                        size_t{8192}, whole.size() / 2, whole.size() - 4096, whole.size() - 1}) {
        SCOPED_TRACE(size);
        Write(std::vector<unsigned char>(whole.begin(),
                                         whole.begin() + static_cast<std::ptrdiff_t>(size)));
        const TOutcome o = ReadAll(path);
        // Whatever is read before the end or the error is what was written, never a row
        // made of the bytes that are missing.
        EXPECT_LE(o.Rows, 40u);
        for (const std::string& content : o.Contents) {
            EXPECT_EQ(content, text);
        }
        if (size < 4096) {
            EXPECT_EQ(o.Error, "Unrecognized database format '" + path.string() + "'.");
        }
    }
}

TEST_F(DamagedFile, NotAnAccessFileIsRefusedAtOpen) {
    for (const std::string& bytes :
         {std::string(8192, 'x'), std::string("PK\3\4") + std::string(5000, '\0')}) {
        Write(std::vector<unsigned char>(bytes.begin(), bytes.end()));
        const TOutcome o = ReadAll(path);
        EXPECT_FALSE(o.Opened);
        EXPECT_EQ(o.Error, "Unrecognized database format '" + path.string() + "'.");
    }
}

TEST_F(DamagedFile, UnreadableFileIsAnError) {
    // Reading /proc/self/mem at offset 0 fails with EIO: a file that exists and opens but
    // cannot be read.
    fs::create_symlink("/proc/self/mem", path);
    const TOutcome o = ReadAll(path);
    EXPECT_FALSE(o.Opened);
    EXPECT_FALSE(o.Error.empty());
}

// Files the reader cannot read, each for a reason that holds for root as well; without read
// permission too when not running as root (root reads any file).
TEST_F(DamagedFile, FileThatCannotBeReadIsAnError) {
    struct TCase {
        const char* Name;
        std::function<void(const fs::path&)> Make;
        const char* ErrorHolds; // a part of the message, or "" for any message
    };
    std::vector<TCase> cases = {
        {"a directory in its place", [](const fs::path& p) { fs::create_directory(p); }, ""},
    };
    if (geteuid() != 0) {
        cases.push_back({"no read permission",
                         [this](const fs::path& p) {
                             Write(WriterImage());
                             fs::permissions(p, fs::perms::none);
                         },
                         "permission"});
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::error_code ec;
        fs::remove_all(path, ec);
        c.Make(path);
        const TOutcome o = ReadAll(path);
        EXPECT_FALSE(o.Opened);
        EXPECT_FALSE(o.Error.empty());
        EXPECT_NE(o.Error.find(c.ErrorHolds), std::string::npos) << o.Error;
    }
    std::error_code ec;
    fs::remove_all(path, ec);
}

// mdbtools crashed with a segmentation fault on this mutant of a writer-made file.
TEST_F(DamagedFile, FileThatCrashesMdbtoolsIsADatabaseError) {
    const TOutcome o = ReadAll(kData / "libmdb-segv.mdb");
    EXPECT_FALSE(o.Error.empty());
}

// mdbtools looped for ever on this mutant of an Access-made file: cut to 211104 bytes and
// bytes changed at the offsets below. (Access-made files are not kept in the repository, so
// the mutant is rebuilt from the fixture.)
TEST_F(DamagedFile, FileThatHangsMdbtoolsIsADatabaseError) {
    const fs::path source = kAccess / "V2003_with-password.mdb";
    if (!fs::exists(source)) {
        GTEST_SKIP() << "Access-made fixtures not present at " << kAccess;
    }
    std::ifstream in(source, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    bytes.resize(211104);
    // 1-based offsets and new values (octal, as cmp -l prints them).
    const std::pair<size_t, unsigned> changes[] = {{12563, 0213}, {81467, 0377}, {81468, 0377},
                                                   {82313, 0105}, {90797, 0200}, {171258, 0100}};
    for (auto [offset, value] : changes) {
        bytes[offset - 1] = static_cast<unsigned char>(value);
    }
    Write(bytes);
    const TOutcome o = ReadAll(path, "password");
    EXPECT_FALSE(o.Error.empty());
}

} // namespace
