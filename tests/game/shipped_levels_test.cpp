// The computer's level on 唐诗三百首 as the build ships it, keyword 月, over many games: at
// 初学 every reply comes from the best known twentieth of the poems, and the computer runs
// out, so the player wins, after fewer exchanges than at 博学.
#include "app/uMain.h"
#include "config/paths.h"
#include "game/computer_level.h"
#include "game/random_index.h"
#include "game/sentence_tests.h"
#include "tests/game/game_test_support.h"
#include "tests/support/needs.h"
#include "tests/support/ui_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

struct TGameResult {
    int Exchanges = 0;
    bool PlayerWon = false;
    std::vector<std::string> Replies;
};

// The player says the fitting sentences in store order, skipping those already said.
TGameResult Play(TfrmMain& w, TComputerLevel level, unsigned seed) {
    std::mt19937 rng(seed);
    SetGameRandomIndex([&rng](size_t n) { return rng() % n; });
    w.FOptions.ComputerLevel = level;
    w.StartGame();
    TGameResult result;
    for (const auto& poem : w.FPoems) {
        for (const std::string_view sentence : poem.Sentences) {
            const std::string s(sentence);
            if (!w.FPlaying) {
                break;
            }
            if (!ContainsKeyword(s, w.FKeyword) || w.IsSentenceUsed(s)) {
                continue;
            }
            const int before = w.FComputerScore;
            w.FInputEdit->setText(AnsiToQString(s));
            w.SubmitAnswer();
            ++result.Exchanges;
            if (w.FComputerScore > before) {
                const QStringList lines = w.FHistoryMemo->toPlainText().split('\n');
                result.Replies.push_back(QStringToAnsi(lines[lines.size() - 3].mid(4)));
            }
        }
    }
    result.PlayerWon = !w.FPlaying && w.FMessageLabel->text() == Q("电脑已无相关诗句，你赢了！");
    SetGameRandomIndex({});
    return result;
}

TEST(ShippedLevelsTest, ABeginnerKnowsTheBestKnownTwentiethAndRunsOutSooner) {
    if (!std::filesystem::exists(std::string(FHL_BIN_DIR) + "/db21.mdb")) {
        FHL_MISSING() << "db21.mdb has not been built beside the program in " << FHL_BIN_DIR;
    }
    SetProgramDirOverride(FHL_BIN_DIR);
    TMessageBoxRecorder boxes;
    TfrmMain w;
    w.FUsedSentences = std::make_unique<TUsedSentences>();
    w.FSourceIndex = 0; // 唐诗三百首
    w.LoadPoems();
    SetProgramDirOverride("");
    ASSERT_TRUE(boxes.Calls.empty());
    ASSERT_GT(w.FPoemCount, 100);
    if (!w.FPoemStore.HasFame()) {
        // A database without fame values: a fixed ranking of its own stands in.
        TPoemArray poems(w.FPoems.begin(), w.FPoems.end());
        for (size_t i = 0; i < poems.size(); ++i) {
            poems.SetFame(i, static_cast<int32_t>((i * 7919) % 1009 + 1));
        }
        w.FPoemStore.Assign(std::move(poems), true);
        RecordProperty("fame", "synthetic");
    }
    w.BuildScreen();
    w.FVersusComputer = true;
    w.FKeywordMode = true;
    w.FKeyword = G("月");

    const std::vector<uint8_t> known = KnownPoems(w.FPoemStore, TComputerLevel::Beginner);
    ASSERT_EQ(known.size(), w.FPoems.size());
    std::set<std::string> knownSentences;
    for (size_t p = 0; p < known.size(); ++p) {
        if (known[p] == 1) {
            knownSentences.insert(w.FPoems[p].Sentences.begin(), w.FPoems[p].Sentences.end());
        }
    }

    for (unsigned seed = 1; seed <= 12; ++seed) {
        const TGameResult beginner = Play(w, TComputerLevel::Beginner, seed);
        const TGameResult erudite = Play(w, TComputerLevel::Erudite, seed);
        for (const std::string& reply : beginner.Replies) {
            EXPECT_EQ(knownSentences.count(reply), 1u)
                << "seed " << seed << ": " << AnsiToUtf8(reply);
        }
        EXPECT_TRUE(beginner.PlayerWon) << "seed " << seed;
        EXPECT_LT(beginner.Exchanges, erudite.Exchanges) << "seed " << seed;
    }
}

} // namespace
