// The hint button and the computer's level in the running game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/game/game_window_fixture.h"

#include <QTest>

namespace {

class HintWindowTest : public GameWindowTest {
  protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        w.BuildHelpControls();
    }
};

// The store changes only through its owner: fame goes in with a new copy of the poems.
void SetFame(TfrmMain& w, std::initializer_list<std::pair<size_t, int32_t>> fames) {
    TPoemArray poems(w.Store().Poems().begin(), w.Store().Poems().end());
    for (const auto& [index, fame] : fames) {
        poems.SetFame(index, fame);
    }
    bool hasFame = false;
    for (const auto& poem : poems) {
        hasFame = hasFame || poem.Fame != 0;
    }
    w.Store().Assign(std::move(poems), hasFame);
}

TEST_F(HintWindowTest, TheButtonSitsInTheFreeSlotOfTheCommandBar) {
    ASSERT_NE(w.Screen().FHintButton, nullptr);
    EXPECT_EQ(w.Screen().FHintButton->parentWidget(), w.Screen().FCommandBar);
    EXPECT_EQ(w.Screen().FHintButton->geometry(), QRect(406, 8, 90, 36));
    EXPECT_EQ(w.Screen().FHintButton->cursor().shape(),
              w.Screen().FKeywordButton->cursor().shape());
    ASSERT_NE(w.Screen().FHintButtonLabel, nullptr);
    EXPECT_EQ(w.Screen().FHintButtonLabel->text(), Q("提示"));
    EXPECT_EQ(w.Screen().FHintButtonLabel->geometry(), QRect(0, 0, 90, 36));
    EXPECT_EQ(w.Screen().FHintButtonLabel->font(), w.Screen().FKeywordButtonLabel->font());
    EXPECT_EQ(w.Screen().FHintButton->palette().color(QPalette::Window),
              w.Screen().FKeywordButton->palette().color(QPalette::Window));
}

TEST_F(HintWindowTest, TheButtonIsEnabledExactlyWhenSubmitIs) {
    const auto same = [&](const char* when) {
        EXPECT_EQ(w.Screen().FHintButton->isEnabled(), w.Screen().FSubmitButton->isEnabled())
            << when;
    };
    same("built");
    w.Setup().FVersusComputer = false;
    w.StartGame();
    same("started");
    w.GiveUp();
    EXPECT_FALSE(w.Screen().FHintButton->isEnabled());
    same("given up");
    w.Setup().FVersusComputer = true;
    w.StartGame();
    EXPECT_TRUE(w.Screen().FHintButton->isEnabled());
    Submit("月落乌啼霜满天");
    Submit("海上明月共潮生");
    Submit("举杯邀明月"); // the computer has said the other two: none left
    ASSERT_FALSE(w.Game().Playing());
    same("won");
    w.StartGame();
    same("started again");
}

TEST_F(HintWindowTest, ThreeStepsOnTheMessageLineThenNoPointForTheSentence) {
    w.Setup().FVersusComputer = false;
    w.ShowHint(); // no game yet: nothing
    EXPECT_EQ(Text(w.Screen().FMessageLabel), "");
    w.StartGame();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.Screen().FHintButtonLabel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("提示：出自《静夜思》李白"));
    QTest::mouseClick(w.Screen().FHintButton, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("提示：床□□月□"));
    w.ShowHint();
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("提示：床前明月光（照此作答不计分）"));

    Submit("床前明月光");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("此句由提示给出，不计分。"));
    EXPECT_EQ(Text(w.Screen().FScoreLabel), Q("得分: 0"));
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合"));
    EXPECT_EQ(History().first(), Q("用户: 床前明月光"));
    EXPECT_TRUE(w.Game().Used().Contains(G("床前明月光")));

    // The next turn's hint starts over with the next sentence; a sentence only partly
    // shown still scores.
    w.ShowHint();
    w.ShowHint();
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("提示：举□□□月"));
    Submit("举头望明月");
    EXPECT_EQ(Text(w.Screen().FScoreLabel), Q("得分: 1"));
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("妙哉！正确！"));

    w.GiveUp();
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("您一共想出了 1 句诗句，真棒！（用了 5 次提示）"));
}

TEST_F(HintWindowTest, AgainstTheComputerTheMessageSaysWhyAndTheEndCountsHints) {
    w.Setup().FVersusComputer = true;
    w.StartGame();
    w.ShowHint();
    w.ShowHint();
    w.ShowHint();
    Submit("床前明月光");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("提示之句不计分；电脑已回复，轮到你了！"));
    EXPECT_EQ(w.Game().UserScore(), 0);
    EXPECT_EQ(w.Game().ComputerScore(), 1);
    EXPECT_EQ(w.Game().Round(), 2);
    EXPECT_EQ(Text(w.Screen().FScoreLabel), Q("你:0  电脑:1"));
    Submit("海上明月共潮生");
    Submit("月落乌啼霜满天");
    ASSERT_FALSE(w.Game().Playing());
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("电脑已无相关诗句，你赢了！（用了 3 次提示）"));
}

TEST_F(HintWindowTest, TheBestKnownPoemIsHintedFirst) {
    SetFame(w, {{3, 50}, {1, 20}}); // 3: 枫桥夜泊
    w.Setup().FVersusComputer = false;
    w.StartGame();
    w.ShowHint();
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("提示：出自《枫桥夜泊》张继"));
    w.ShowHint();
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("提示：月□□□□□□"));
}

// At 初学 the computer knows one poem of these four, the best known: its only sentence with
// 月 is its only reply.
TEST_F(HintWindowTest, ABeginnerAnswersFromTheBestKnownPoemOnly) {
    SetFame(w, {{2, 70}, {0, 10}}); // 2: 春江花月夜
    w.Setup().FOptions.ComputerLevel = TComputerLevel::Beginner;
    w.Setup().FVersusComputer = true;
    w.StartGame();
    Submit("床前明月光");
    EXPECT_EQ(History()[3], Q("电脑: 海上明月共潮生"));
    Submit("举头望明月");
    EXPECT_FALSE(w.Game().Playing());
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("电脑已无相关诗句，你赢了！"));
    EXPECT_EQ(Text(w.Screen().FScoreLabel), Q("得分: 2"));

    // Without fame the level changes nothing: the first free sentence, as at 博学.
    SetFame(w, {{2, 0}, {0, 0}});
    w.StartGame();
    Submit("月落乌啼霜满天");
    EXPECT_EQ(History()[3], Q("电脑: 床前明月光"));
}

} // namespace
