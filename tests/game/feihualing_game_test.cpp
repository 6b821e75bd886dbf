// The game without a window: verdicts, credits, the computer's replies, hints, giving up,
// the countdown and several players taking turns.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/feihualing_game.h"
#include "game/game_texts.h"
#include "tests/game/game_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class GameTest : public testing::Test {
  protected:
    void SetUp() override { store.Assign(MoonPoems()); }
    void Start(bool versus, std::vector<std::string> names = {}, int32_t seconds = 0) {
        TGameOptions options;
        options.TurnTimeLimitSeconds = seconds;
        game.Start(TRule{true, G("月"), ""}, versus, options, names);
    }
    TTurnResult Say(const char* utf8) { return game.Submit(G(utf8)); }

    TPoemStore store;
    int64_t now = 1'000'000;
    // The computer takes the first sentence still free, in store order.
    TFeihualingGame game{store, [](size_t) { return size_t{0}; }, [this] { return now; }};
};

TEST_F(GameTest, RefusalsSayWhyAndChangeNothing) {
    Start(true);
    ASSERT_TRUE(Say("床前明月光").Accepted());
    const struct {
        const char* line;
        TAnswerVerdict verdict;
    } cases[] = {
        {"", TAnswerVerdict::Empty},
        {"   ", TAnswerVerdict::Empty},
        {"疑是地上霜", TAnswerVerdict::MissingKeyword},
        {"明月几时有", TAnswerVerdict::NotInStore},
        {"床前明月光", TAnswerVerdict::AlreadySaid},
        {"举头望明月", TAnswerVerdict::AlreadySaid}, // the computer's reply
    };
    for (const auto& c : cases) {
        const TTurnResult r = Say(c.line);
        EXPECT_TRUE(r.Played) << c.line;
        EXPECT_EQ(r.Verdict, c.verdict) << c.line;
        EXPECT_FALSE(r.Offer) << c.line;
        EXPECT_TRUE(r.Replies.empty() && r.DropOuts.empty()) << c.line;
        EXPECT_EQ(game.UserScore(), 1);
        EXPECT_EQ(game.ComputerScore(), 1);
        EXPECT_EQ(game.Round(), 2);
        EXPECT_TRUE(game.Playing());
    }
}

TEST_F(GameTest, ATurnCreditsThePoemAndTheComputerRepliesUntilItRunsOut) {
    Start(true);
    TTurnResult r = Say(" 海上明月共潮生 ");
    ASSERT_TRUE(r.Accepted());
    EXPECT_EQ(r.Line, G("海上明月共潮生"));
    EXPECT_EQ(r.Said.Player, 0);
    EXPECT_EQ(r.Said.Title, G("春江花月夜"));
    EXPECT_EQ(r.Said.Author, G("张若虚"));
    EXPECT_EQ(r.Said.Dynasty, "");
    EXPECT_EQ(game.PoemOf(r.Said).Content, G("春江潮水连海平，海上明月共潮生。"));
    EXPECT_EQ(r.Said.Reference, G("《春江花月夜》张若虚"));
    ASSERT_EQ(r.Replies.size(), 1u);
    EXPECT_EQ(r.Replies[0].Player, 1);
    EXPECT_EQ(r.Replies[0].Sentence, G("床前明月光"));
    EXPECT_EQ(r.Replies[0].Title, G("静夜思"));
    EXPECT_EQ(game.Round(), 2);

    r = Say("举杯邀明月"); // the computer says 举头望明月
    ASSERT_EQ(r.Replies.size(), 1u);
    r = Say("月落乌啼霜满天"); // nothing is left for the computer
    ASSERT_TRUE(r.Accepted());
    EXPECT_TRUE(r.Replies.empty());
    ASSERT_TRUE(r.GameOver());
    EXPECT_EQ(r.DropOuts.back().Reason, TEndReason::ComputerOut);
    EXPECT_EQ(r.DropOuts.back().Winner, 0);
    EXPECT_FALSE(game.Playing());
    EXPECT_EQ(game.UserScore(), 3);
    EXPECT_EQ(game.ComputerScore(), 2);
    EXPECT_EQ(game.Round(), 5);
    EXPECT_FALSE(Say("床前明月光").Played) << "nothing is played after the end";
}

TEST_F(GameTest, GivingUpEndsThePlainGame) {
    const struct {
        bool versus;
        int winner;
    } cases[] = {{false, -1}, {true, 1}};
    for (const auto& c : cases) {
        Start(c.versus);
        const TTurnResult r = game.GiveUp();
        ASSERT_TRUE(r.GameOver()) << c.versus;
        EXPECT_EQ(r.DropOuts.back().Reason, TEndReason::GaveUp);
        EXPECT_EQ(r.DropOuts.back().Winner, c.winner);
        EXPECT_FALSE(game.Playing());
        EXPECT_FALSE(game.GiveUp().Played);
        EXPECT_FALSE(game.Hint());
    }
}

TEST_F(GameTest, TheCountdownEndsTheTurnOnlyWhenTimeIsOut) {
    Start(false, {}, 15);
    now += 14'999;
    EXPECT_FALSE(game.Tick().Played);
    ASSERT_TRUE(Say("床前明月光").Accepted()); // a new turn, a new 15 seconds
    now += 14'999;
    EXPECT_FALSE(game.Tick().Played);
    // A dialog held the turn for a minute: that time is not counted.
    game.HoldCountdownAt(now);
    now += 60'000;
    game.ReleaseCountdown();
    EXPECT_EQ(game.Countdown().SecondsLeft(), 1);
    now += 1;
    const TTurnResult r = game.Tick();
    ASSERT_TRUE(r.GameOver());
    EXPECT_EQ(r.DropOuts.back().Reason, TEndReason::TimeUp);
    EXPECT_FALSE(game.Countdown().Running());
}

TEST_F(GameTest, ASentenceTheHintGaveAwayScoresNothing) {
    Start(false);
    EXPECT_EQ(HintText(*game.Hint()), HintSourceText(G("静夜思"), G("李白")));
    game.Hint();
    EXPECT_EQ(HintText(*game.Hint()), HintWholeText(G("床前明月光")));
    const TTurnResult r = Say("床前明月光");
    ASSERT_TRUE(r.Accepted());
    EXPECT_TRUE(r.GivenAway);
    EXPECT_EQ(game.UserScore(), 0);
    EXPECT_EQ(game.Round(), 1);
    EXPECT_EQ(game.Hints().Used(), 3);
}

TEST_F(GameTest, TraditionalInputIsCheckedInItsSimplifiedForm) {
    Start(false);
    TTurnResult r = game.Submit(G("舉頭望明月"), "舉頭望明月");
    ASSERT_TRUE(r.Accepted());
    EXPECT_EQ(r.Said.Sentence, G("举头望明月"));
    // Without the UTF-8 form the line's own code page form is converted.
    r = Say("舉杯邀明月");
    EXPECT_TRUE(r.Accepted());
}

// 轮流对诗: three people and the computer take turns; who gives up or runs out of time drops
// out; the last one left wins.
TEST_F(GameTest, SeveralPlayersTakeTurnsAndTheLastOneLeftWins) {
    Start(true, {G("李明"), G("王芳"), G("张伟")}, 30);
    ASSERT_TRUE(game.SeveralPlayers());
    ASSERT_EQ(game.Players().size(), 4u);
    EXPECT_TRUE(game.Players()[3].Computer);
    EXPECT_EQ(game.Turn(), 0);

    TTurnResult r = Say("海上明月共潮生"); // 李明
    EXPECT_EQ(r.Said.Player, 0);
    EXPECT_TRUE(r.Replies.empty());
    EXPECT_EQ(game.Turn(), 1);
    r = game.GiveUp(); // 王芳 leaves
    ASSERT_EQ(r.DropOuts.size(), 1u);
    EXPECT_EQ(r.DropOuts[0].Player, 1);
    EXPECT_FALSE(r.DropOuts[0].GameOver);
    EXPECT_EQ(game.Turn(), 2);
    r = Say("举杯邀明月"); // 张伟, then the computer says 床前明月光
    ASSERT_EQ(r.Replies.size(), 1u);
    EXPECT_EQ(r.Replies[0].Player, 3);
    EXPECT_EQ(game.Turn(), 0);
    now += 30'000; // 李明 runs out of time
    r = game.Tick();
    ASSERT_EQ(r.DropOuts.size(), 1u);
    EXPECT_EQ(r.DropOuts[0].Reason, TEndReason::TimeUp);
    EXPECT_EQ(game.Turn(), 2);
    r = Say("月落乌啼霜满天"); // the computer has only 举头望明月 left
    ASSERT_EQ(r.Replies.size(), 1u);
    r = game.GiveUp(); // 张伟 leaves: the computer is the last one left
    ASSERT_TRUE(r.GameOver());
    EXPECT_EQ(r.DropOuts.back().Winner, 3);
    const std::vector<int32_t> scores = {1, 0, 2, 2};
    for (size_t i = 0; i < scores.size(); ++i) {
        EXPECT_EQ(game.Players()[i].Score, scores[i]) << i;
    }
    EXPECT_EQ(game.Round(), 5);
}

TEST_F(GameTest, TheComputerRunningOutLeavesThePeoplePlaying) {
    Start(true, {G("李明"), G("王芳")});
    game.MarkUsed(G("床前明月光"));
    game.MarkUsed(G("举头望明月"));
    game.MarkUsed(G("举杯邀明月"));
    TTurnResult r = Say("海上明月共潮生"); // 李明
    r = Say("月落乌啼霜满天");             // 王芳; the computer has nothing
    ASSERT_EQ(r.DropOuts.size(), 1u);
    EXPECT_EQ(r.DropOuts[0].Reason, TEndReason::ComputerOut);
    EXPECT_FALSE(r.DropOuts[0].GameOver);
    EXPECT_TRUE(game.Playing());
    EXPECT_EQ(game.Turn(), 0);
    r = game.GiveUp();
    ASSERT_TRUE(r.GameOver());
    EXPECT_EQ(r.DropOuts.back().Winner, 1);
}

} // namespace
