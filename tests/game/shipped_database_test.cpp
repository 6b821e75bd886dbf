// Whole games against the computer on the database the build ships, for every local body of
// poems: with keyword 月 the game runs until every sentence with 月 has been said, and no
// sentence without 月 is ever accepted or answered.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uMain.h"
#include "game/random_index.h"
#include "game/sentence_tests.h"
#include "store/db/poem_sources.h"
#include "tests/game/game_test_support.h"
#include "tests/support/needs.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

class ShippedDatabaseTest : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(FHL_BIN_DIR) + "/db21.mdb")) {
            FHL_MISSING() << "db21.mdb has not been built beside the program in " << FHL_BIN_DIR;
        }
    }
    TMessageBoxRecorder boxes;
};

TEST_P(ShippedDatabaseTest, KeywordMoonGameSaysEverySentenceWithMoon) {
    TfrmMain w(BuildEnvironment(boxes.Sink()));
    w.Setup().FSourceIndex = static_cast<uint8_t>(GetParam());
    w.LoadPoems();
    ASSERT_TRUE(boxes.Calls.empty()) << AnsiToUtf8(boxes.Calls.front().Text);
    ASSERT_GT(w.Store().Count(), 0);
    w.BuildScreen();
    w.Setup().FVersusComputer = true;
    w.Setup().FKeywordMode = true;
    w.Setup().FKeyword = G("月");
    w.StartGame();

    // Every sentence of the store with 月, in store order; the user says them in turn.
    std::vector<std::string> fitting;
    std::set<std::string> distinct;
    for (const auto& poem : w.Store().Poems()) {
        for (const std::string& s : poem.Sentences.ToStrings()) {
            if (ContainsKeyword(s, w.Setup().FKeyword)) {
                fitting.push_back(s);
                distinct.insert(s);
            }
        }
    }
    ASSERT_FALSE(fitting.empty());
    RecordProperty("sentences_with_moon", static_cast<int>(distinct.size()));

    // Sentences of the store without 月 are refused, and nothing changes.
    int refused = 0;
    for (const auto& poem : w.Store().Poems()) {
        for (const std::string& s : poem.Sentences.ToStrings()) {
            if (!ContainsKeyword(s, w.Setup().FKeyword) && refused < 200) {
                w.Screen().FInputEdit->setText(AnsiToQString(s));
                w.SubmitAnswer();
                ++refused;
            }
        }
    }
    EXPECT_EQ(w.Game().UserScore(), 0);
    EXPECT_EQ(w.Screen().FMessageLabel->text(), Q("诗句必须包含关键字“月”！"));

    std::set<std::string> said;
    for (const auto& s : fitting) {
        if (!w.Game().Playing()) {
            break;
        }
        if (said.count(s) != 0) {
            continue;
        }
        const int before = w.Game().ComputerScore();
        w.Screen().FInputEdit->setText(AnsiToQString(s));
        w.SubmitAnswer();
        said.insert(s);
        if (w.Game().ComputerScore() > before) {
            // The computer's sentence is the one before last non-empty history line's pair.
            const QStringList lines = w.Screen().FHistoryMemo->toPlainText().split('\n');
            const QString reply = lines[lines.size() - 3];
            ASSERT_TRUE(reply.startsWith(Q("电脑: "))) << reply.toStdString();
            const std::string replyAnsi = QStringToAnsi(reply.mid(4));
            EXPECT_TRUE(ContainsKeyword(replyAnsi, w.Setup().FKeyword)) << reply.toStdString();
            EXPECT_TRUE(said.insert(replyAnsi).second) << "repeated " << reply.toStdString();
        }
    }
    // The sides alternate, user first: with an odd number of sentences the user says the
    // last one and the computer is left without a reply; with an even number the computer
    // says the last one and the user has nothing left to say.
    if (distinct.size() % 2 == 1) {
        EXPECT_FALSE(w.Game().Playing());
        EXPECT_EQ(w.Screen().FMessageLabel->text(), Q("电脑已无相关诗句，你赢了！"));
        EXPECT_FALSE(w.Screen().FInputEdit->isEnabled());
    } else {
        EXPECT_TRUE(w.Game().Playing());
        EXPECT_EQ(w.Screen().FMessageLabel->text(), Q("电脑已回复，轮到你了！"));
    }
    EXPECT_EQ(static_cast<size_t>(w.Game().UserScore() + w.Game().ComputerScore()),
              distinct.size());
    EXPECT_EQ(said, distinct);
}

INSTANTIATE_TEST_SUITE_P(LocalSources, ShippedDatabaseTest, testing::Values(0, 1, 2, 3),
                         [](const auto& p) {
                             return std::string("source") + std::to_string(p.param);
                         });

} // namespace
