// The reference scans and the reference commands the benchmarks stand on.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/child_process.h"
#include "bench/reference_commands.h"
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

TEST(ReferenceCommands, PsqlTakesTheServerOfAnOdbcString) {
    const TReferenceCommand c = PsqlCopyCommand(
        "Driver={PostgreSQL Unicode};server=127.0.0.1;Port=5432;Database=tang;Uid=u;Pwd={p=;q};");
    const std::vector<std::string> expected = {"psql",
                                               "-X",
                                               "-q",
                                               "-h",
                                               "127.0.0.1",
                                               "-p",
                                               "5432",
                                               "-U",
                                               "u",
                                               "-d",
                                               "tang",
                                               "-v",
                                               "ON_ERROR_STOP=1",
                                               "-c",
                                               "\\copy (SELECT * FROM TB100) TO '/dev/null'"};
    EXPECT_EQ(c.Argv, expected);
    EXPECT_EQ(c.Env, std::vector<std::string>{"PGPASSWORD=p=;q"});
}

// The start-up hook scripts/bench times: the game's start reports its first dialog and ends.
TEST(StartupProbe, ProgramReportsItsFirstDialogAndEnds) {
    const std::string program = FHL_BENCH_STARTUP;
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
