// 轮流对诗 on the screen: whose turn it is, every score, who dropped out and who won.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/game/game_window_fixture.h"

namespace {

// Plays whole games through the game window and reads the result off its labels and history.
// Options are written to the setup first and take effect with StartGame, so a test that changes
// them starts a new game. This fixture begins with three named players and the computer; the
// play-kind tests further down start from the base setup instead.
class PlayersWindowTest : public GameWindowTest {
  protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        // The blank third seat is skipped: 张伟 in the fourth seat plays third, and the score line
        // has no gap.
        w.Setup().FOptions.PlayerNames = {G("李明"), G("王芳"), "", G("张伟")};
        w.Setup().FVersusComputer = true;
        w.StartGame();
    }
};

TEST_F(PlayersWindowTest, TheScreenNamesWhoseTurnItIsAndEveryScore) {
    EXPECT_EQ(Text(w.Screen().FPromptLabel), Q("轮到 李明 了"));
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("轮流对诗开始，李明先来！"));
    EXPECT_EQ(Text(w.Screen().FScoreLabel), Q("李明:0  王芳:0  张伟:0  电脑:0"));
    Submit("海上明月共潮生");
    EXPECT_EQ(Text(w.Screen().FPromptLabel), Q("轮到 王芳 了"));
    EXPECT_EQ(History()[0], Q("李明: 海上明月共潮生"));
    w.GiveUp();
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("王芳 认输，出局。"));
    EXPECT_EQ(Text(w.Screen().FPromptLabel), Q("轮到 张伟 了"));
    EXPECT_TRUE(w.Screen().FInputEdit->isEnabled());
    Submit("举杯邀明月"); // the computer answers 床前明月光
    // Lines said stand three rows apart here, at 0, 3 and 6, and 王芳's giving up in between does
    // not shift them.
    EXPECT_EQ(History()[3], Q("张伟: 举杯邀明月"));
    EXPECT_EQ(History()[6], Q("电脑: 床前明月光"));
    EXPECT_EQ(Text(w.Screen().FPromptLabel), Q("轮到 李明 了"));
    EXPECT_EQ(Text(w.Screen().FScoreLabel), Q("李明:1  王芳:0  张伟:1  电脑:1"));
    // Three lines have been said, two by players and one by the computer; the drop-out is not a
    // round.
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 3 回合"));
    w.GiveUp(); // 李明
    w.GiveUp(); // 张伟: the computer is the last one left
    EXPECT_FALSE(w.Game().Playing());
    EXPECT_EQ(Text(w.Screen().FMessageLabel),
              Q("张伟 认输，出局。电脑 获胜！比分：李明 1，王芳 0，张伟 1，电脑 1"));
    EXPECT_FALSE(w.Screen().FInputEdit->isEnabled());
}

TEST_F(PlayersWindowTest, OneNameIsThePlainGame) {
    w.Setup().FOptions.PlayerNames = {G("李明"), "", "", ""};
    w.StartGame();
    EXPECT_FALSE(w.Game().SeveralPlayers());
    EXPECT_EQ(Text(w.Screen().FPromptLabel), Q("轮到你了，请输入诗句："));
    EXPECT_EQ(Text(w.Screen().FScoreLabel), Q("你:0  电脑:0"));
}

TEST_F(PlayersWindowTest, TeamsShowTheirScoresAndTheLastTeamInWins) {
    w.Setup().FOptions.PlayerNames = {G("李明"), G("王芳"), G("张伟"), ""};
    w.Setup().FOptions.Teams = true;
    // Teams go by seat, so 李明 and 张伟 are 甲队 and 王芳 is 乙队. The 0 of the blank fourth seat counts
    // for nothing, and the computer is a side of its own.
    w.Setup().FOptions.PlayerTeams = {0, 1, 0, 0};
    w.StartGame();
    EXPECT_EQ(Text(w.Screen().FScoreLabel), Q("甲队:0  乙队:0  电脑:0"));
    EXPECT_EQ(Text(w.Screen().FPromptLabel), Q("轮到 李明 了"));
    Submit("海上明月共潮生");
    EXPECT_EQ(Text(w.Screen().FPromptLabel), Q("轮到 王芳 了"));
    Submit("举杯邀明月"); // the computer answers 床前明月光, then 张伟 plays for 甲队
    EXPECT_EQ(Text(w.Screen().FScoreLabel), Q("甲队:1  乙队:1  电脑:1"));
    EXPECT_EQ(Text(w.Screen().FPromptLabel), Q("轮到 张伟 了"));
    w.GiveUp(); // 张伟: 李明 is still in for 甲队
    EXPECT_TRUE(w.Game().Playing());
    w.GiveUp(); // 王芳: 乙队 is out; the computer answers 举头望明月
    EXPECT_EQ(Text(w.Screen().FPromptLabel), Q("轮到 李明 了"));
    // 李明 is the last of 甲队, so this ends the game. 乙队 keeps its point in the final score although
    // it is out.
    w.GiveUp();
    EXPECT_EQ(Text(w.Screen().FMessageLabel),
              Q("李明 认输，出局。电脑 获胜！比分：甲队 1，乙队 1，电脑 2"));
}

class PlayKindsWindowTest : public GameWindowTest {};

TEST_F(PlayKindsWindowTest, ThePlaceIsOnTheRuleAndRoundLinesAndInTheRefusal) {
    w.Setup().FOptions.PlayKind = TPlayKind::Place;
    w.StartGame();
    EXPECT_EQ(Text(w.Screen().FRuleLabel), Q("关键字：月（古法按位）"));
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合 · 第 1 字"));
    Submit("床前明月光");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("诗句的第 1 个字必须是“月”！"));
    Submit("月落乌啼霜满天");
    // The round still reads 1, as it did before the first line, while the place has already moved
    // on.
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合 · 第 2 字"));
    // 月 is the fourth character here, so the line fails at place 2 as it did at place 1.
    Submit("床前明月光");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("诗句的第 2 个字必须是“月”！"));

    // Against the computer no line has 月 second: it is out at once.
    w.Setup().FVersusComputer = true;
    // A new game goes back to place 1 and forgets the lines said, so the same opening line is
    // accepted again.
    w.StartGame();
    Submit("月落乌啼霜满天");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("电脑已无相关诗句，你赢了！"));
}

TEST_F(PlayKindsWindowTest, TwoKeywordsNameBothAndAPlainKeywordIsAskedAgain) {
    w.Setup().FOptions.PlayKind = TPlayKind::TwoKeywords;
    w.Setup().FKeyword = G("明月");
    w.StartGame();
    EXPECT_EQ(Text(w.Screen().FRuleLabel), Q("关键字：明、月（双字）"));
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合"));
    // This line holds 月 but not 明, and one of the two is not enough.
    Submit("月落乌啼霜满天");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("诗句必须同时包含“明”和“月”！"));
    Submit("海上明月共潮生");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("妙哉！正确！"));
}

} // namespace
