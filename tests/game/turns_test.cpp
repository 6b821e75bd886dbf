// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/game/game_window_fixture.h"

#include <QFrame>
#include <QScrollBar>
#include <QTest>

namespace {

using TurnTest = GameWindowTest;

TEST_F(TurnTest, SinglePracticeFirstAcceptedSentence) {
    w.Setup().FVersusComputer = false;
    w.StartGame();
    Submit("  床前明月光 ");
    EXPECT_EQ(Text(w.Screen().FScoreLabel), Q("得分: 1"));
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合"));
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("妙哉！正确！"));
    EXPECT_EQ(History(), QStringList({Q("用户: 床前明月光"), Q("  ——《静夜思》【唐】李白"), ""}));
    EXPECT_EQ(w.Screen().FInputEdit->text(), "");
    EXPECT_TRUE(w.Game().Used().Contains(G("床前明月光")));
    ASSERT_NE(w.Screen().FPoemTitleLabel, nullptr);
    EXPECT_EQ(w.Screen().FPoemTitleLabel->text(), Q("《静夜思》"));
    EXPECT_EQ(w.Screen().FPoemAuthorLabel->text(), Q("【唐】李白"));
    EXPECT_TRUE(w.Game().Playing());
}

// Lines are judged by the game in play, even when the setup already holds the next game's
// keyword.
TEST_F(TurnTest, RuleTestsFollowTheGameInPlayNotTheNextSetup) {
    w.Setup().FVersusComputer = false;
    w.StartGame();
    w.Setup().FKeyword = G("春");
    EXPECT_TRUE(w.ContainsKeyword(G("床前明月光")));
    EXPECT_FALSE(w.ContainsKeyword(G("春眠不觉晓")));
    EXPECT_EQ(w.Game().Check(G("春眠不觉晓")), TAnswerVerdict::MissingKeyword);
    Submit("床前明月光");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("妙哉！正确！"));
}

// The window's named calls answer for the game in play: a sentence marked used is refused
// by CheckAnswer with the repetition message, and the used set keeps one entry.
TEST_F(TurnTest, NamedCallsAskTheGameInPlay) {
    w.Setup().FVersusComputer = false;
    w.StartGame();
    EXPECT_FALSE(w.IsSentenceUsed(G("床前明月光")));
    EXPECT_TRUE(w.CheckAnswer(G("床前明月光")));
    w.MarkSentenceUsed(G("床前明月光"));
    w.MarkSentenceUsed(G("床前明月光"));
    EXPECT_TRUE(w.IsSentenceUsed(G("床前明月光")));
    EXPECT_FALSE(w.CheckAnswer(G("床前明月光")));
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("此诗句已被说过，请换一句！"));
    EXPECT_FALSE(w.CheckAnswer(G("春眠不觉晓")));
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("诗句必须包含关键字“月”！"));
    std::string sentence, title, author;
    ASSERT_TRUE(w.PickComputerSentence(sentence, title, author));
    EXPECT_TRUE(w.ContainsKeyword(sentence));
    EXPECT_NE(sentence, G("床前明月光"));
    EXPECT_TRUE(w.IsSentenceUsed(sentence));
    EXPECT_FALSE(title.empty());
}

TEST_F(TurnTest, AgainstTheComputerUntilItHasNoReply) {
    w.Setup().FVersusComputer = true;
    w.StartGame();

    Submit("月落乌啼霜满天");
    EXPECT_EQ(w.Game().UserScore(), 1);
    EXPECT_EQ(w.Game().ComputerScore(), 1);
    EXPECT_EQ(w.Game().Round(), 2);
    EXPECT_EQ(Text(w.Screen().FScoreLabel), Q("你:1  电脑:1"));
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 2 回合"));
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("电脑已回复，轮到你了！"));
    // The reply's reference has no dynasty; the user's is the full reference.
    EXPECT_EQ(History(), QStringList({Q("用户: 月落乌啼霜满天"), Q("  ——《枫桥夜泊》【唐】张继"),
                                      "", Q("电脑: 床前明月光"), Q("  ——《静夜思》李白"), ""}));
    // The panel still shows the user's poem.
    EXPECT_EQ(w.Screen().FPoemTitleLabel->text(), Q("《枫桥夜泊》"));
    EXPECT_TRUE(w.Game().Used().Contains(G("床前明月光")));

    Submit("海上明月共潮生");
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 4 回合"));
    EXPECT_EQ(Text(w.Screen().FScoreLabel), Q("你:2  电脑:2"));
    EXPECT_EQ(History().size(), 12);
    EXPECT_EQ(History()[9], Q("电脑: 举头望明月"));
    EXPECT_EQ(w.Screen().FPoemTitleLabel->text(), Q("《春江花月夜》"));
    EXPECT_EQ(w.Screen().FPoemAuthorLabel->text(), Q("张若虚"));

    // The computer's sentences are said: the user may not repeat them.
    Submit("床前明月光");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("此诗句已被说过，请换一句！"));

    Submit("举杯邀明月");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("电脑已无相关诗句，你赢了！"));
    EXPECT_EQ(Text(w.Screen().FScoreLabel), Q("得分: 3"));
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 5 回合"));
    EXPECT_EQ(w.Game().ComputerScore(), 2);
    EXPECT_FALSE(w.Game().Playing());
    EXPECT_FALSE(w.Screen().FInputEdit->isEnabled());
    EXPECT_FALSE(w.Screen().FSubmitButton->isEnabled());
    EXPECT_FALSE(w.Screen().FGiveUpButton->isEnabled());
    EXPECT_EQ(History().size(), 15);
}

TEST_F(TurnTest, LastFittingSentenceWinsAtOnce) {
    w.Setup().FKeyword = G("霜满");
    w.Setup().FVersusComputer = true;
    w.StartGame();
    Submit("月落乌啼霜满天");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("电脑已无相关诗句，你赢了！"));
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合"));
    EXPECT_FALSE(w.Game().Playing());
}

TEST_F(TurnTest, RefusalClearsTheBoxAndChangesNothingElse) {
    w.Setup().FVersusComputer = true;
    w.StartGame();
    Submit("月落乌啼霜满天");
    const QStringList before = History();
    Submit("疑是地上霜");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("诗句必须包含关键字“月”！"));
    EXPECT_EQ(w.Screen().FInputEdit->text(), "");
    EXPECT_EQ(History(), before);
    EXPECT_EQ(w.Game().UserScore(), 1);
    EXPECT_EQ(w.Game().Round(), 2);
    EXPECT_EQ(Text(w.Screen().FScoreLabel), Q("你:1  电脑:1"));
    EXPECT_EQ(w.Screen().FPoemTitleLabel->text(), Q("《枫桥夜泊》"));
    Submit("   ");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("请输入诗句！"));
}

TEST_F(TurnTest, NothingHappensWhileNoGameRuns) {
    w.Screen().FInputEdit->setText(Q("床前明月光"));
    w.SubmitAnswer();
    EXPECT_EQ(w.Screen().FInputEdit->text(), Q("床前明月光"));
    EXPECT_EQ(w.Game().UserScore(), 0);
    EXPECT_TRUE(History().isEmpty());
    EXPECT_EQ(Text(w.Screen().FMessageLabel), "");
}

TEST_F(TurnTest, EnterSubmitsWithAnyModifierOtherKeysAreLeftAlone) {
    w.StartGame();
    w.Screen().FInputEdit->setText(Q("床前明月光"));
    quint16 key = 65;
    w.InputEditKeyDown(w.Screen().FInputEdit, key, Qt::NoModifier);
    EXPECT_EQ(key, 65);
    EXPECT_EQ(w.Game().UserScore(), 0);
    key = 13;
    w.InputEditKeyDown(w.Screen().FInputEdit, key, Qt::ControlModifier);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(w.Game().UserScore(), 1);
    // Through a real key press in the box, with Shift held.
    w.Screen().FInputEdit->setText(Q("举头望明月"));
    QTest::keyClick(w.Screen().FInputEdit, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(w.Game().UserScore(), 2);
}

TEST_F(TurnTest, HistoryScrollsToTheNewestEntry) {
    w.show();
    w.StartGame();
    for (int i = 0; i < 30; ++i) {
        w.AddHistoryEntry(G("用户"), G("床前明月光"), G("《静夜思》"));
    }
    QScrollBar* bar = w.Screen().FHistoryMemo->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    w.AddHistoryEntry(G("电脑"), G("举头望明月"), "");
    EXPECT_EQ(History().mid(History().size() - 2), QStringList({Q("电脑: 举头望明月"), ""}));
}

} // namespace
