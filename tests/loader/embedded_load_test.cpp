// Loading 其他诗词 from an SQLite file through the SQLite ODBC driver, with the connection string
// the build writes into the shipped settings file, pointed at a file of the test's own.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/load_progress.h"
#include "app/load_report.h"
#include "store/lookups.h"
#include "store/text_cp936.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/needs.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// The shipped RemoteConnectionString, with the path of the built poems.sqlite replaced.
std::string ShippedStringFor(const std::string& path) {
    const std::filesystem::path bin(FHL_BIN_DIR);
    std::ifstream ini(bin / "feihualing.ini");
    const std::string key = "RemoteConnectionString=";
    const std::string built = (bin / "poems.sqlite").string();
    for (std::string line; std::getline(ini, line);) {
        if (line.rfind(key, 0) == 0) {
            std::string value = line.substr(key.size());
            const size_t at = value.find(built);
            if (at == std::string::npos) {
                return "";
            }
            return value.replace(at, built.size(), path);
        }
    }
    return "";
}

class EmbeddedLoad : public TLoaderTest {
  protected:
    void SetUp() override {
        TLoaderTest::SetUp();
        if (std::string(FHL_SQLITE3).empty()) {
            FHL_MISSING() << "the sqlite3 command is not installed (scripts/setup installs it)";
        }
        path = dir.filePath("poems.sqlite").toStdString();
        const std::string conn = ShippedStringFor(path);
        ASSERT_NE(conn, "") << "the shipped feihualing.ini names no poems.sqlite in "
                            << FHL_BIN_DIR;
        SetRemoteConnectionString(conn);
        w->Setup().FSourceIndex = 4;
    }

    void MakeDb(const std::string& sql) {
        QProcess p;
        p.start(FHL_SQLITE3, {QString::fromStdString(path)});
        ASSERT_TRUE(p.waitForStarted());
        p.write(QByteArray::fromStdString(sql));
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished());
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : boxes) {
            out.push_back(AnsiToUtf8(b.Call.Text));
        }
        return out;
    }

    std::string path;
};

TEST_F(EmbeddedLoad, LoadsChineseTextNullsAndColumnsInAnyOrderAndCase) {
    MakeDb("CREATE TABLE TB100 (content TEXT, Fame INTEGER, Title TEXT, author TEXT, dynasty "
           "TEXT);\n"
           "INSERT INTO TB100 VALUES "
           "('床前明月光，疑是地上霜。' || char(13,10) || '举头望明月，低头思故乡。', 9540, "
           "'静夜思', '李白', ' 唐 '),"
           "('无题，春眠不觉晓处处闻啼鸟。', 1, 'x', 'y', 'z'),"
           "('明月几时有？把酒问青天。', NULL, NULL, '苏轼', NULL);\n");
    w->LoadPoems();
    ASSERT_EQ(w->Store().Count(), 2);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"静夜思", "其他诗词2"}));
    EXPECT_EQ(AnsiToUtf8(w->Store().Poems()[0].Author), "李白");
    EXPECT_EQ(AnsiToUtf8(w->Store().Poems()[0].Dynasty), "唐");
    EXPECT_EQ(AnsiToUtf8(w->Store().Poems()[0].Content),
              "床前明月光，疑是地上霜。\r\n举头望明月，低头思故乡。");
    EXPECT_EQ(AnsiToUtf8(w->Store().Poems()[1].Author), "苏轼");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"连接成功，你现在可以开始了......"}));
    EXPECT_EQ(w->Screen().FProgressBar, nullptr);
}

// A table large enough that the index is worked out beside the rows: the store and its
// look-ups are those of the rows alone, and the display took every tenth poem although the
// screen is redrawn far less often.
TEST_F(EmbeddedLoad, ALargeTableLoadsWholeWithEveryProgressStep) {
    constexpr int kRows = 30000;
    MakeDb("CREATE TABLE TB100 (TITLE TEXT, AUTHOR TEXT, DYNASTY TEXT, CONTENT TEXT);\n"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(kRows) +
           ")\n"
           // Each poem: a first sentence of its own, with 月; a second shared by every
           // 3,000th poem. Every thousandth row has no sentence.
           "INSERT INTO TB100 SELECT 'T' || i, 'A', '唐', "
           "CASE WHEN i % 1000 = 0 THEN '无句' ELSE "
           "char(19968 + i % 5000) || char(19968 + i / 5000) || '明月光，' || "
           "char(20000 + i % 3000) || '夜处处闻啼鸟。' END FROM n;\n"
           "INSERT INTO TB100 VALUES ('静夜思', '李白', '唐', '床前明月光，疑是地上霜。');\n");
    std::vector<std::pair<int, std::string>> steps;
    onProgressShown = [&](int position, const std::string& caption) {
        steps.emplace_back(position, AnsiToUtf8(caption));
    };
    w->LoadPoems();
    const int stored = kRows - kRows / 1000 + 1;
    ASSERT_EQ(w->Store().Count(), stored);
    EXPECT_EQ(w->Screen().FProgressBar, nullptr);
    // Every row read ends in an update while the count stands at a multiple of 10.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps.back().first, stored / 10 * 10);
    EXPECT_EQ(steps.back().second, "正在加载诗词数据..." + std::to_string(stored / 10 * 10) + "/" +
                                       std::to_string(kRows + 1));
    int updates = 0;
    for (const auto& [position, caption] : steps) {
        if (caption.rfind("正在加载诗词数据...", 0) == 0 &&
            caption.find('/') != std::string::npos) {
            ++updates;
            EXPECT_EQ(position % 10, 0);
        }
    }
    EXPECT_GE(updates, stored / 10);
    // The look-ups over the index built beside the rows find what a scan finds.
    const TPoemIndex& index = w->Store().Index();
    EXPECT_EQ(index.FindPoem(Utf8ToAnsi("床前明月光")), stored - 1);
    const TPoemArray& poems = w->Store().Poems();
    for (int i = 0; i + 1 < stored; i += 997) {
        const TSentenceView sentences = poems[static_cast<size_t>(i)].Sentences;
        ASSERT_EQ(sentences.size(), 2u) << i;
        EXPECT_EQ(index.FindPoem(sentences[0]), i);
        const int shared = index.FindPoem(sentences[1]);
        // The first poem that has it, among the first 3,000 rows.
        ASSERT_TRUE(shared >= 0 && shared <= i && shared < 3000) << i << " " << shared;
        EXPECT_EQ(poems[static_cast<size_t>(shared)].Sentences[1], sentences[1]);
    }
    const TPostingList moon = index.SentencesWithChar(Utf8ToAnsi("月"));
    EXPECT_EQ(moon.size(), static_cast<size_t>(stored)); // one sentence with 月 in each poem
}

// 偶成 with the readings a table may hold for it: two that fit and, around them, entries that
// break the rules for one (no sentence of the poem, another length, three characters apart,
// a character without a code page 936 form, a lone field). Another poem has none (NULL) and a
// third an empty text.
constexpr const char* kReadingsRows =
    "INSERT INTO TB100 VALUES "
    "('偶成', '程颢', '宋', '云淡风轻近午天，望花随柳过前川。旁人不识予心乐，将谓偷闲学少年。', "
    "50, "
    "'春眠不觉晓' || char(9) || '春眠不觉早' || char(10) || "
    "'望花随柳过前川' || char(9) || '傍花随柳过前川' || char(13,10) || "
    "'望花随柳过前川' || char(9) || '傍花随柳过川' || char(10) || "
    "'望花随柳过前川' || char(9) || '傍草随花过前川' || char(10) || "
    "'望花随柳过前川' || char(9) || '望花随柳过前' || char(131072) || char(10) || "
    "'将谓偷闲学少年' || char(10) || "
    "'旁人不识予心乐' || char(9) || '时人不识余心乐'),"
    "('静夜思', '李白', '唐', '床前明月光，疑是地上霜。', 9540, NULL),"
    "('晚春', '韩愈', '唐', '草树知春不久归，百般红紫斗芳菲。', 10, '');\n";

TEST_F(EmbeddedLoad, ReadingsThatFitAreKeptAndTheRestIgnored) {
    MakeDb("CREATE TABLE TB100 (TITLE TEXT, AUTHOR TEXT, DYNASTY TEXT, CONTENT TEXT, FAME "
           "INTEGER, READINGS TEXT);\n" +
           std::string(kReadingsRows));
    w->LoadPoems();
    ASSERT_EQ(w->Store().Count(), 3);
    const TPoemArray& poems = w->Store().Poems();
    ASSERT_EQ(poems.ReadingCount(), 2u);
    EXPECT_EQ(AnsiToUtf8(poems.ReadingText(0)), "傍花随柳过前川");
    EXPECT_EQ(AnsiToUtf8(poems.SentenceText(poems.ReadingSentence(0))), "望花随柳过前川");
    EXPECT_EQ(AnsiToUtf8(poems.ReadingText(1)), "时人不识余心乐");
    const TFoundLine found = FindLine(Utf8ToAnsi("傍花随柳过前川"), poems, w->Store().Count(),
                                      &w->Store().Index(), true);
    EXPECT_EQ(found.Poem, 0);
    EXPECT_EQ(AnsiToUtf8(found.Sentence), "望花随柳过前川");
    EXPECT_EQ(AnsiToUtf8(poems[0].Content),
              "云淡风轻近午天，望花随柳过前川。旁人不识予心乐，将谓偷闲学少年。");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"连接成功，你现在可以开始了......"}));
}

TEST_F(EmbeddedLoad, ATableWithoutReadingsLoadsTheSamePoems) {
    MakeDb("CREATE TABLE TB100 (TITLE TEXT, AUTHOR TEXT, DYNASTY TEXT, CONTENT TEXT, FAME "
           "INTEGER, READINGS TEXT);\n" +
           std::string(kReadingsRows));
    w->LoadPoems();
    const uint64_t withReadings = PoemsChecksum(w->Store().Poems());
    std::filesystem::remove(path);
    MakeDb("CREATE TABLE TB100 (TITLE TEXT, AUTHOR TEXT, DYNASTY TEXT, CONTENT TEXT, FAME "
           "INTEGER, READINGS TEXT);\n" +
           std::string(kReadingsRows) +
           "CREATE TABLE T AS SELECT TITLE, AUTHOR, DYNASTY, CONTENT, FAME FROM TB100;\n"
           "DROP TABLE TB100;\nALTER TABLE T RENAME TO TB100;\n");
    w->LoadPoems();
    ASSERT_EQ(w->Store().Count(), 3);
    EXPECT_EQ(PoemsChecksum(w->Store().Poems()), withReadings);
    EXPECT_EQ(w->Store().Poems().ReadingCount(), 0u);
    EXPECT_EQ(w->Store().Index().FindReading(Utf8ToAnsi("傍花随柳过前川")), std::nullopt);
    EXPECT_TRUE(w->Store().HasFame());
}

// feihualing --check on the file: the program as a teacher runs it, with the settings file of
// a user of its own.
TEST_F(EmbeddedLoad, CheckWritesOneLinePerLineAndSaysWhetherAllWereAccepted) {
    MakeDb("CREATE TABLE TB100 (TITLE TEXT, AUTHOR TEXT, DYNASTY TEXT, CONTENT TEXT, FAME "
           "INTEGER, READINGS TEXT);\n" +
           std::string(kReadingsRows));
    const QString program = QString::fromStdString(std::string(FHL_BIN_DIR) + "/feihualing");
    const QString configHome = dir.filePath("config");
    ASSERT_TRUE(QDir().mkpath(configHome + "/feihualing"));
    auto run = [&](const QStringList& args, const std::string& input, std::string* err = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", configHome);
        env.insert("FEIHUALING_REMOTE_CONNECTION_STRING",
                   QString::fromStdString(std::getenv("FEIHUALING_REMOTE_CONNECTION_STRING")));
        p.setProcessEnvironment(env);
        p.start(program, args);
        EXPECT_TRUE(p.waitForStarted());
        p.write(QByteArray::fromStdString(input));
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        if (err != nullptr) {
            *err = p.readAllStandardError().toStdString();
        }
        return std::make_pair(p.exitCode(), p.readAllStandardOutput().toStdString());
    };
    const std::string lines = "傍花随柳过前川\n床前明月光\n床前明月\n";
    EXPECT_EQ(run({"--check", "4"}, lines),
              std::make_pair(1, std::string("傍花随柳过前川\tok\t《偶成》【宋】程颢\n"
                                            "床前明月光\tok\t《静夜思》【唐】李白\n"
                                            "床前明月\t未在数据库中找到此诗句，请重试！\n")));
    EXPECT_EQ(run({"--check", "4"}, "时人不识余心乐\n"),
              std::make_pair(0, std::string("时人不识余心乐\tok\t《偶成》【宋】程颢\n")));

    // 异文 off in the user's settings file: the reading is refused as in the game.
    {
        std::ofstream ini((configHome + "/feihualing/feihualing.ini").toStdString());
        ini << "[Options]\nReadings=0\n";
    }
    EXPECT_EQ(run({"--check", "4"}, "傍花随柳过前川\n"),
              std::make_pair(1, std::string("傍花随柳过前川\t未在数据库中找到此诗句，请重试！\n")));

    // Nothing to check against, or a bad source: 2, and the reason on standard error.
    std::string err;
    EXPECT_EQ(run({"--check", "5"}, lines, &err), std::make_pair(2, std::string()));
    EXPECT_NE(err.find("SOURCE"), std::string::npos) << err;
    EXPECT_EQ(run({"--check"}, lines), std::make_pair(2, std::string()));
    std::filesystem::remove(path);
    EXPECT_EQ(run({"--check", "4"}, lines, &err), std::make_pair(2, std::string()));
    EXPECT_NE(err.find("远程数据库连接不成功"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(EmbeddedLoad, AnEmptyTableShowsTheNoPoemsBox) {
    MakeDb("CREATE TABLE TB100 (TITLE TEXT, AUTHOR TEXT, DYNASTY TEXT, CONTENT TEXT, FAME "
           "INTEGER);\n");
    w->LoadPoems();
    EXPECT_EQ(w->Store().Count(), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"连接成功，你现在可以开始了......",
                                                    "远程数据库TB100表中没有适用诗句！"}));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].Call.Icon, TMsgIcon::Warning);
    EXPECT_FALSE(boxes[1].ProgressShown);
}

// Files that are no poem database: SQLite would open them and fail only at the first
// statement; they end in the connection box instead, and stay as they were.
class EmbeddedLoadDamaged
    : public EmbeddedLoad,
      public testing::WithParamInterface<std::pair<const char*, std::string>> {};

TEST_P(EmbeddedLoadDamaged, FailsToConnect) {
    {
        std::ofstream out(path, std::ios::binary);
        out << GetParam().second;
    }
    w->LoadPoems();
    EXPECT_EQ(w->Store().Count(), 0);
    ASSERT_EQ(BoxTexts(), (std::vector<std::string>{"远程数据库连接不成功，请检查网络后再试。"}));
    EXPECT_EQ(w->Screen().FProgressBar, nullptr);
    EXPECT_EQ(std::filesystem::file_size(path), GetParam().second.size());
}

INSTANTIATE_TEST_SUITE_P(
    Files, EmbeddedLoadDamaged,
    testing::Values(std::pair<const char*, std::string>{"Empty", ""},
                    std::pair<const char*, std::string>{"Text", std::string(5000, 'x')},
                    std::pair<const char*, std::string>{
                        "TruncatedHeader", std::string("SQLite format 3\0\x10\0", 19)}),
    [](const auto& p) { return std::string(p.param.first); });

TEST_F(EmbeddedLoad, AMissingFileFailsToConnectAndIsNotCreated) {
    w->LoadPoems();
    EXPECT_EQ(w->Store().Count(), 0);
    ASSERT_EQ(BoxTexts(), (std::vector<std::string>{"远程数据库连接不成功，请检查网络后再试。"}));
    EXPECT_EQ(boxes[0].Call.Icon, TMsgIcon::Error);
    EXPECT_EQ(w->Screen().FProgressBar, nullptr);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
