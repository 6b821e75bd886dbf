// The reference scans and the corpus reader the benchmarks stand on.
#include "bench/child_process.h"
#include "bench/conn_params.h"
#include "bench/corpus_tsv.h"
#include "bench/reference_scans.h"
#include "store/text_cp936.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string G(const char* utf8) {
    return Utf8ToAnsi(utf8);
}

TPoemRecord Poem(const char* title, const char* author, const char* dynasty,
                 std::initializer_list<const char*> sentences) {
    TPoemRecord p{G(title), G(author), G(dynasty), "", {}};
    for (const char* s : sentences) {
        p.Sentences.push_back(G(s));
        p.Content += G(s) + G("，");
    }
    return p;
}

class ReferenceScans : public testing::Test {
  protected:
    TPoemArray store = {
        Poem("静夜思", "李白", "唐", {"床前明月光", "疑是地上霜", "举头望明月", "低头思故乡"}),
        Poem("月夜", "杜甫", "", {"今夜鄜州月", "床前明月光", "床前明月光"}),
        Poem("春晓", "", "", {"春眠不觉晓", "处处闻啼鸟"}),
    };
    const int count = 3;
    TRule moon{true, G("月"), ""};
};

TEST_F(ReferenceScans, VerdictsInTheirOrder) {
    TReferenceUsed used;
    used.Add(G("举头望明月"));
    EXPECT_EQ(ScanCheckAnswer("", moon, used, store, count), TAnswerVerdict::Empty);
    EXPECT_EQ(ScanCheckAnswer(G("疑是地上霜"), moon, used, store, count),
              TAnswerVerdict::MissingKeyword);
    EXPECT_EQ(ScanCheckAnswer(G("床前明月光"), TRule{false, "", G("春天")}, used, store, count),
              TAnswerVerdict::OffTheme);
    EXPECT_EQ(ScanCheckAnswer(G("举头望明月"), moon, used, store, count),
              TAnswerVerdict::AlreadySaid);
    EXPECT_EQ(ScanCheckAnswer(G("明月光"), moon, used, store, count), TAnswerVerdict::NotInStore);
    EXPECT_EQ(ScanCheckAnswer(G("今夜鄜州月"), moon, used, store, count), TAnswerVerdict::Accepted);
    // Only the first count records are searched.
    EXPECT_EQ(ScanCheckAnswer(G("今夜鄜州月"), moon, used, store, 1), TAnswerVerdict::NotInStore);
}

TEST_F(ReferenceScans, LookUpsDescribeTheFirstPoemHoldingTheSentence) {
    EXPECT_EQ(AnsiToUtf8(ScanPoemReference(G("床前明月光"), store, count)), "《静夜思》【唐】李白");
    EXPECT_EQ(AnsiToUtf8(ScanPoemReference(G("今夜鄜州月"), store, count)), "《月夜》杜甫");
    EXPECT_EQ(AnsiToUtf8(ScanPoemTitle(G("春眠不觉晓"), store, count)), "春晓");
    EXPECT_EQ(ScanPoemAuthor(G("春眠不觉晓"), store, count), "");
    EXPECT_EQ(ScanPoemDynasty(G("床前明月光"), store, count), G("唐"));
    EXPECT_EQ(ScanPoemContent(G("低头思故乡"), store, count), store[0].Content);
    EXPECT_EQ(ScanPoemTitle(G("明月光"), store, count), "");
}

TEST_F(ReferenceScans, ReplyCountsEveryCopyAndSkipsWhatWasSaid) {
    TReferenceUsed used;
    size_t drawnFrom = 0;
    // Always the last candidate: 床前明月光, the second copy in poem 1.
    const TRandomIndex last = [&](size_t n) {
        drawnFrom = n;
        return n - 1;
    };
    TScanReply r = ScanPickComputerSentence(moon, used, store, count, last);
    ASSERT_TRUE(r.Found);
    EXPECT_EQ(r.Candidates, 5u); // 床前明月光 three times, 举头望明月, 今夜鄜州月
    EXPECT_EQ(drawnFrom, 5u);
    EXPECT_EQ(AnsiToUtf8(r.Sentence), "床前明月光");
    EXPECT_EQ(AnsiToUtf8(r.Title), "月夜");
    EXPECT_TRUE(used.Contains(G("床前明月光")));

    r = ScanPickComputerSentence(moon, used, store, count, last);
    EXPECT_EQ(r.Candidates, 2u); // every copy of the line said is gone
    r = ScanPickComputerSentence(moon, used, store, count, last);
    r = ScanPickComputerSentence(moon, used, store, count, last);
    EXPECT_FALSE(r.Found);
    EXPECT_EQ(r.Candidates, 0u);
    EXPECT_TRUE(r.Sentence.empty());
}

TEST(ReferenceUsed, FoldsLetterCaseAndAssignsFromKeys) {
    TReferenceUsed used;
    used.Add("ABC");
    EXPECT_TRUE(used.Contains("abc"));
    used.Assign({"xyz", "abc", "xyz"});
    EXPECT_TRUE(used.Contains("XYZ"));
    EXPECT_FALSE(used.Contains(G("床前明月光")));
}

TEST(CorpusTsv, UnescapesCopyText) {
    EXPECT_EQ(UnescapeCopyField("a\\tb\\nc\\r\\\\d"), "a\tb\nc\r\\d");
    EXPECT_EQ(UnescapeCopyField("trailing\\"), "trailing\\");
    EXPECT_EQ(UnescapeCopyField(""), "");
}

TEST(CorpusTsv, RowsBecomeRecordsAsTheLoaderMakesThem) {
    const std::string path = testing::TempDir() + "bench_corpus_test.tsv";
    {
        std::ofstream out(path, std::ios::binary);
        out << "静夜思\t李白\t唐\t床前明月光，疑是地上霜。\n"
            << "无句\t某\t唐\t春眠不觉晓处处闻啼鸟\n" // no sentence: dropped, no number used
            << "\t\t 宋 \t千山鸟飞绝\\r\\n万径人踪灭\n"
            << "\t某\t唐\t两个黄鹂鸣翠柳，一行白鹭上青天。\n";
    }
    const TCorpusStore all = ReadCorpusStore(path, "");
    ASSERT_EQ(all.Count, 3);
    EXPECT_EQ(AnsiToUtf8(all.Poems[1].Title), "其他诗词2");
    EXPECT_EQ(AnsiToUtf8(all.Poems[1].Dynasty), "宋");
    EXPECT_EQ(all.Poems[1].Sentences.size(), 2u);
    EXPECT_EQ(AnsiToUtf8(all.Poems[2].Title), "其他诗词3");
    EXPECT_EQ(all.Sentences, 6u);

    const TCorpusStore tang = ReadCorpusStore(path, "唐");
    ASSERT_EQ(tang.Count, 2);
    EXPECT_EQ(AnsiToUtf8(tang.Poems[1].Title), "其他诗词2");
    std::remove(path.c_str());

    EXPECT_THROW(ReadCorpusStore(path, ""), std::runtime_error);
}

TEST(ConnParams, SplitsAnOdbcString) {
    auto p = SplitConnectionString(
        "Driver={PostgreSQL Unicode};server=127.0.0.1;Port=5432;Database=tang;Uid=u;Pwd=p=q;");
    EXPECT_EQ(p["DRIVER"], "PostgreSQL Unicode");
    EXPECT_EQ(p["SERVER"], "127.0.0.1");
    EXPECT_EQ(p["DATABASE"], "tang");
    EXPECT_EQ(p["PWD"], "p=q");
}

// The start-up hook scripts/bench times: the program reports its first dialog and ends.
TEST(StartupProbe, ProgramReportsItsFirstDialogAndEnds) {
    const std::string program = std::string(FHL_BIN_DIR) + "/feihualing";
    if (access(program.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "the program is not built: " << program;
    }
    const TChildResult r =
        RunChild({program}, {"FHL_EXIT_AT_FIRST_DIALOG=1", "QT_QPA_PLATFORM=offscreen"});
    EXPECT_EQ(r.ExitCode, 0);
    ASSERT_EQ(r.FirstLine.rfind("first-dialog ", 0), 0u) << r.FirstLine;
    EXPECT_GT(std::stod(r.FirstLine.substr(13)), 0.0);
}

} // namespace
