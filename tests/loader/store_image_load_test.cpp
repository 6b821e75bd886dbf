// 其他诗词 from its store image: the built corpus mapped is the corpus loaded through ODBC,
// poem by poem; an image that is damaged, of another version or of another poems.sqlite is
// passed over for the ordinary load, with the same poems; and the window goes on painting,
// holding its game, while a load runs beside it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/turn_timer.h"
#include "store/db/connection_string.h"
#include "store/load/load_store.h"
#include "store/source_identity.h"
#include "store/store_image_layout.h"
#include "store/text_cp936.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/needs.h"
#include "tests/support/store_compare.h"

#include <QEvent>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using namespace store_image;

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The header's checksum made right again after a change to the header or the table.
void Reseal(std::vector<unsigned char>& bytes) {
    const size_t tableEnd =
        kStoreImageHeaderSize + GetU32(bytes.data() + kSectionsAt) * kStoreImageSectionSize;
    uint64_t sum = Fnv1a64(bytes.data(), kChecksumAt);
    sum = Fnv1a64(bytes.data() + kStoreImageHeaderSize, tableEnd - kStoreImageHeaderSize, sum);
    PutU64(bytes.data() + kChecksumAt, sum);
}

// Sections in the order the store lists its buffers: the poem array's text, fields, fames,
// first sentences, sentences, readings and their sentences, then the index's bucket starts,
// keys, character starts, character counts, postings and the readings' key table.
enum : size_t {
    kTextSection,
    kFieldsSection,
    kFameSection,
    kFirstSentenceSection,
    kSentencesSection,
    kReadingsSection,
    kReadingSentenceSection,
    kBucketStartSection,
    kKeysSection,
    kCharStartSection,
    kCharCountSection,
    kPostingsSection,
};

// The table entry of the k-th section.
unsigned char* Section(std::vector<unsigned char>& bytes, size_t k) {
    return bytes.data() + kStoreImageHeaderSize + k * kStoreImageSectionSize;
}
unsigned char* SectionData(std::vector<unsigned char>& bytes, size_t k) {
    return bytes.data() + GetU64(Section(bytes, k) + kOffsetAt);
}

class ImageLoad : public TLoaderTest {
  protected:
    void SetUp() override {
        TLoaderTest::SetUp();
        if (std::string(FHL_SQLITE3).empty()) {
            FHL_MISSING() << "the sqlite3 command is not installed (scripts/setup installs it)";
        }
        folder = dir.path().toStdString() + "/";
        database = folder + "poems.sqlite";
        image = folder + "poems.fhlstore";
        request.Source = 4;
        request.ProgramDir = folder;
        request.RemoteConnectionString =
            "Driver=SQLite3;Database=" + database + ";NoCreat=1;StepAPI=1;";
    }

    void Sql(const std::string& sql) {
        QProcess p;
        p.start(FHL_SQLITE3, {QString::fromStdString(database)});
        ASSERT_TRUE(p.waitForStarted());
        p.write(QByteArray::fromStdString(sql));
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished());
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    // The data build's own writer.
    void WriteImage() {
        QProcess p;
        p.start(FHL_STORE_IMAGE_TOOL,
                {"--database", QString::fromStdString(database), "--connection",
                 QString::fromStdString(request.RemoteConnectionString), "--out",
                 QString::fromStdString(image)});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    // What a load with (or without) the image puts into a store.
    TLoadResult Load(TPoemStore& store, bool useImage) {
        TLoadRequest r = request;
        r.UseImage = useImage;
        TLoadResult result = LoadSource(r);
        EXPECT_FALSE(result.Failure);
        EXPECT_TRUE(result.Messages.empty());
        const bool mapped = result.Mapped.has_value();
        AssignLoaded(store, result);
        EXPECT_EQ(store.IsMapped(), mapped);
        return result;
    }

    std::string folder;
    std::string database;
    std::string image;
    TLoadRequest request;
};

const char* const kSmallTable =
    "CREATE TABLE TB100 (TITLE TEXT, AUTHOR TEXT, DYNASTY TEXT, CONTENT TEXT, FAME INTEGER);\n"
    "INSERT INTO TB100 VALUES ('静夜思', '李白', '唐', "
    "'床前明月光，疑是地上霜。举头望明月，低头思故乡。', 9540),"
    "(NULL, '孟浩然', '唐', '春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。', 12),"
    "('无句', 'x', 'y', '无题', 3),"
    "('登鹳雀楼', '王之涣', '唐', '白日依山尽，黄河入海流。欲穷千里目，更上一层楼。', NULL);\n";

TEST_F(ImageLoad, AnImageThatIsNotWholeAndCurrentGivesWayToTheRows) {
    Sql(kSmallTable);
    WriteImage();
    TPoemStore rows;
    Load(rows, false);
    ASSERT_EQ(rows.Count(), 3);
    const std::vector<unsigned char> good = ReadBytes(image);

    struct TCase {
        const char* Name;
        std::function<void(std::vector<unsigned char>&)> Damage;
    };
    const std::vector<TCase> cases = {
        {"cut off", [](auto& b) { b.resize(b.size() - 1); }},
        {"cut inside the header", [](auto& b) { b.resize(100); }},
        {"no image at all", [](auto& b) { b.clear(); }},
        {"bad magic", [](auto& b) { b[0] ^= 1; }},
        {"other version",
         [](auto& b) {
             PutU32(b.data() + kVersionAt, kStoreImageVersion + 1);
             Reseal(b);
         }},
        {"table changed, checksum not", [](auto& b) { Section(b, 2)[kCountAt] ^= 1; }},
        {"section outside the file",
         [](auto& b) {
             PutU64(Section(b, 4) + kOffsetAt, b.size());
             Reseal(b);
         }},
        {"section longer than the file",
         [](auto& b) {
             PutU64(Section(b, 0) + kCountAt, uint64_t{1} << 62);
             Reseal(b);
         }},
        {"one section fewer",
         [](auto& b) {
             PutU32(b.data() + kSectionsAt, GetU32(b.data() + kSectionsAt) - 1);
             Reseal(b);
         }},
        {"fames disagree with the poems",
         [](auto& b) {
             PutU64(Section(b, kFameSection) + kCountAt,
                    GetU64(Section(b, kFameSection) + kCountAt) - 1);
             Reseal(b);
         }},
        {"keys disagree with the sentences",
         [](auto& b) {
             PutU64(Section(b, kKeysSection) + kCountAt,
                    GetU64(Section(b, kKeysSection) + kCountAt) - 1);
             Reseal(b);
         }},
        {"a sentence outside the text",
         [](auto& b) { PutU32(SectionData(b, kSentencesSection), 0x3FFFFFF0u | (1u << 30)); }},
        {"a sentence of no known kind",
         [](auto& b) { PutU32(SectionData(b, kSentencesSection), 3u << 30); }},
        {"a poem's fields out of order",
         [](auto& b) { PutU32(SectionData(b, kFieldsSection), 1000000); }},
        {"a key naming no sentence",
         [](auto& b) { PutU32(SectionData(b, kKeysSection), 1000000); }},
        {"a character list longer than its bytes",
         [](auto& b) {
             // 月 (0xD4C2) is in two sentences.
             unsigned char* count = SectionData(b, kCharCountSection) + 4 * 0xD4C2;
             PutU32(count, GetU32(count) + 1);
         }},
        {"a character list naming no sentence",
         [](auto& b) {
             unsigned char* start = SectionData(b, kCharStartSection) + 4 * 0xD4C2;
             SectionData(b, kPostingsSection)[GetU32(start)] = 0x7F;
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<unsigned char> bytes = good;
        c.Damage(bytes);
        if (bytes.empty()) {
            std::filesystem::remove(image);
        } else {
            WriteBytes(image, bytes);
        }
        TPoemStore store;
        const TLoadResult result = Load(store, true);
        EXPECT_NE(result.ImageNote, "");
        EXPECT_FALSE(store.IsMapped());
        ExpectSameStore(rows, store);
    }

    // The whole image again: it is used.
    WriteBytes(image, good);
    TPoemStore mapped;
    EXPECT_EQ(Load(mapped, true).ImageNote, "");
    EXPECT_TRUE(mapped.IsMapped());
    ExpectSameStore(rows, mapped);

    // poems.sqlite changed after the image was made: its new rows are loaded.
    Sql("INSERT INTO TB100 VALUES ('新', 'n', '宋', '两个黄鹂鸣翠柳，一行白鹭上青天。', 1);\n");
    TPoemStore changed;
    EXPECT_NE(Load(changed, true).ImageNote, "");
    EXPECT_EQ(changed.Count(), 4);
    EXPECT_FALSE(changed.IsMapped());
}

TEST_F(ImageLoad, AnotherDatabaseNeverLooksForTheImage) {
    Sql(kSmallTable);
    WriteImage();
    // The same file by another name, and another driver for it.
    std::filesystem::copy_file(database, folder + "copy.sqlite");
    for (const std::string& conn : {"Driver=SQLite3;Database=" + folder + "copy.sqlite;NoCreat=1;",
                                    "DSN=poems;Database=" + database + ";"}) {
        request.RemoteConnectionString = conn;
        TLoadRequest r = request;
        const TLoadResult result = LoadSource(r);
        EXPECT_FALSE(result.Mapped.has_value()) << conn;
        EXPECT_EQ(result.ImageNote, "") << conn;
    }
    // The shipped file through a path of another spelling is the shipped file.
    request.RemoteConnectionString =
        "driver=SQLite3;Database=" + folder + "./poems.sqlite;NoCreat=1;StepAPI=1;";
    TPoemStore store;
    Load(store, true);
    EXPECT_TRUE(store.IsMapped());
}

// The window holds its game while a load runs: the countdown stands still (its timer is
// off, the time away is not counted) and input goes nowhere, while the window paints.
TEST_F(ImageLoad, TheWindowPaintsAndItsCountdownStandsWhileALoadRuns) {
    constexpr int kRows = 3000;
    Sql("CREATE TABLE TB100 (TITLE TEXT, AUTHOR TEXT, DYNASTY TEXT, CONTENT TEXT);\n"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kRows) +
        ")\n"
        "INSERT INTO TB100 SELECT 'T' || i, 'A', '唐', char(19968 + i % 5000) || "
        "'前明月光，疑是地上霜。' FROM n;\n");
    SetRemoteConnectionString(request.RemoteConnectionString);
    int64_t now = 1'000'000;
    w->UseClock([&now] { return now; });
    w->Setup().FSourceIndex = 4;
    w->Setup().FOptions.TurnTimeLimitSeconds = 15;
    w->Setup().FKeyword = Utf8ToAnsi("月");
    w->BuildScreen();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->StartGame();
    ASSERT_NE(w->TurnTimer(), nullptr);
    ASSERT_TRUE(w->TurnTimer()->Active());

    struct TPaintCounter : QObject {
        int Paints = 0;
        TfrmMain* Window = nullptr;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && Window->Loading()) {
                ++Paints;
            }
            return false;
        }
    } counter;
    counter.Window = w.get();
    w->installEventFilter(&counter);
    bool timerRan = false;
    int updates = 0;
    onProgressShown = [&](int, const std::string&) {
        ++updates;
        timerRan = timerRan || w->TurnTimer()->Active();
        now += 1'000; // a slow load: a second per update
        w->update();
    };
    w->LoadPoems();
    w->removeEventFilter(&counter);
    EXPECT_EQ(w->Store().Count(), kRows);
    EXPECT_GT(updates, 100);
    EXPECT_FALSE(timerRan);
    EXPECT_GT(counter.Paints, 0);
    // The game goes on where it stood: its fifteen seconds are still there.
    EXPECT_TRUE(w->Game().Playing());
    EXPECT_TRUE(w->TurnTimer()->Active());
    w->TurnTimer()->Tick();
    EXPECT_TRUE(w->Game().Playing());
    EXPECT_EQ(w->Game().Countdown().SecondsLeft(), 15);
}

// The image the data build wrote beside the built poems.sqlite holds exactly what the
// ordinary load of that file gives.
TEST(ShippedImage, TheBuiltCorpusMappedIsTheCorpusLoaded) {
    const std::filesystem::path bin(FHL_BIN_DIR);
    if (!std::filesystem::exists(bin / "poems.fhlstore") ||
        !std::filesystem::exists(bin / "poems.sqlite")) {
        FHL_MISSING() << "no poems.sqlite and poems.fhlstore in " << FHL_BIN_DIR
                      << " (the data build writes them)";
    }
    TLoadRequest request;
    request.Source = 4;
    request.ProgramDir = bin.string() + "/";
    std::ifstream ini(bin / "feihualing.ini");
    for (std::string line; std::getline(ini, line);) {
        if (line.rfind("RemoteConnectionString=", 0) == 0) {
            request.RemoteConnectionString = line.substr(line.find('=') + 1);
        }
    }
    TLoadResult fromImage = LoadSource(request);
    ASSERT_TRUE(fromImage.Mapped.has_value()) << fromImage.ImageNote;
    request.UseImage = false;
    TLoadResult fromRows = LoadSource(request);
    ASSERT_FALSE(fromRows.Failure);
    ASSERT_FALSE(fromRows.Mapped.has_value());
    TPoemStore mapped;
    TPoemStore loaded;
    AssignLoaded(mapped, fromImage);
    AssignLoaded(loaded, fromRows);
    EXPECT_GT(loaded.Count(), 100000);
    ExpectSameStore(loaded, mapped);
}

} // namespace
