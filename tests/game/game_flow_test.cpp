// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/game/game_window_fixture.h"

#include <QFrame>

namespace {

struct StartCase {
    const char* name;
    bool versus;
    const char* mode;
    const char* score;
    const char* prompt;
    const char* message;
    const char* giveUpAtStart;
};

class StartGameTest : public GameWindowTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartGameTest, TextsByModeAndGivingUpAtOnce) {
    const auto& c = GetParam();
    w.Setup().FVersusComputer = c.versus;
    // A game in which a line was said.
    w.StartGame();
    Submit("床前明月光");
    w.StartGame();
    EXPECT_TRUE(w.Game().Playing());
    EXPECT_EQ(Text(w.Screen().FModeLabel), Q(c.mode));
    EXPECT_EQ(Text(w.Screen().FScoreLabel), Q(c.score));
    EXPECT_EQ(Text(w.Screen().FPromptLabel), Q(c.prompt));
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q(c.message));
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合"));
    EXPECT_EQ(Text(w.Screen().FRuleLabel), Q("关键字：月"));
    EXPECT_EQ(w.Screen().FRuleLabel->palette().color(QPalette::Window), QColor(192, 213, 232));
    EXPECT_TRUE(History().isEmpty());
    EXPECT_FALSE(w.Game().Used().Contains(G("床前明月光")));
    EXPECT_EQ(w.Game().Round(), 0);

    w.GiveUp();
    EXPECT_FALSE(w.Game().Playing());
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q(c.giveUpAtStart));
    EXPECT_FALSE(w.Screen().FInputEdit->isEnabled());
    EXPECT_FALSE(w.Screen().FSubmitButton->isEnabled());
    EXPECT_FALSE(w.Screen().FGiveUpButton->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, StartGameTest,
    testing::Values(StartCase{"single", false, "模式：单人练习", "得分: 0", "请输入诗句：",
                              "请开始输入诗句吧！", "您一共想出了 0 句诗句，真棒！"},
                    StartCase{"versus", true, "模式：人机大战", "你:0  电脑:0",
                              "轮到你了，请输入诗句：", "人机大战开始，你先来！",
                              "你认输了，电脑获胜！比分: 0 : 0"}),
    [](const auto& p) { return std::string(p.param.name); });

using GameFlowTest = GameWindowTest;

TEST_F(GameFlowTest, ThemeRuleShowsTheWholeItemText) {
    w.Setup().FKeywordMode = false;
    w.Setup().FKeyword.clear();
    w.Setup().FTheme = G("月亮（月亮、思乡）");
    w.StartGame();
    EXPECT_EQ(Text(w.Screen().FRuleLabel), Q("主题：月亮（月亮、思乡）"));
}

TEST_F(GameFlowTest, GiveUpAfterThreeSentencesInSinglePractice) {
    w.StartGame();
    Submit("床前明月光");
    Submit("举头望明月");
    Submit("举杯邀明月");
    w.GiveUp();
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("您一共想出了 3 句诗句，真棒！"));
    // Scores, round and history stay as they were.
    EXPECT_EQ(Text(w.Screen().FScoreLabel), Q("得分: 3"));
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 3 回合"));
    EXPECT_EQ(History().size(), 9);
    EXPECT_EQ(w.Game().UserScore(), 3);
}

TEST_F(GameFlowTest, GiveUpAgainstTheComputerAtTwoToTwo) {
    w.Setup().FVersusComputer = true;
    w.StartGame();
    Submit("月落乌啼霜满天");
    Submit("海上明月共潮生");
    w.GiveUp();
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("你认输了，电脑获胜！比分: 2 : 2"));
}

TEST_F(GameFlowTest, GiveUpDoesNothingBeforeAGameOrAfterItEnded) {
    w.Screen().FMessageLabel->setText(Q("旧消息"));
    w.GiveUp();
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("旧消息"));
    EXPECT_TRUE(w.Screen().FInputEdit->isEnabled());

    w.StartGame();
    w.GiveUp();
    w.Screen().FMessageLabel->setText(Q("旧消息"));
    w.GiveUp();
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("旧消息"));
}

TEST_F(GameFlowTest, StartAfterAWonGameEnablesInputAgain) {
    w.Setup().FKeyword = G("霜满");
    w.Setup().FVersusComputer = true;
    w.StartGame();
    Submit("月落乌啼霜满天");
    ASSERT_FALSE(w.Game().Playing());
    ASSERT_FALSE(w.Screen().FInputEdit->isEnabled());
    w.StartGame();
    EXPECT_TRUE(w.Game().Playing());
    EXPECT_TRUE(w.Screen().FInputEdit->isEnabled());
    EXPECT_TRUE(w.Screen().FSubmitButton->isEnabled());
    EXPECT_TRUE(w.Screen().FGiveUpButton->isEnabled());
    // The same sentence may be said again in the new game.
    Submit("月落乌啼霜满天");
    EXPECT_EQ(w.Game().UserScore(), 1);
}

TEST_F(GameFlowTest, StartingTwiceEqualsStartingOnce) {
    w.Setup().FVersusComputer = true;
    w.StartGame();
    Submit("月落乌啼霜满天");
    w.StartGame();
    w.StartGame();
    EXPECT_EQ(w.Game().UserScore(), 0);
    EXPECT_EQ(w.Game().ComputerScore(), 0);
    EXPECT_EQ(w.Game().Round(), 0);
    EXPECT_EQ(Text(w.Screen().FScoreLabel), Q("你:0  电脑:0"));
    EXPECT_TRUE(History().isEmpty());
    // The poem panel keeps the last poem of the previous game.
    EXPECT_EQ(w.Screen().FPoemTitleLabel->text(), Q("《枫桥夜泊》"));
    // Every sentence counts as unsaid again: the computer's earlier reply is a candidate.
    Submit("举头望明月");
    EXPECT_EQ(History()[3], Q("电脑: 床前明月光"));
}

} // namespace
