// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/turn_countdown.h"
#include "tests/game/game_test_support.h"

#include <gtest/gtest.h>

namespace {

class TurnCountdownTest : public testing::Test {
  protected:
    int64_t now = 1'000'000;
    TTurnCountdown countdown{[this] { return now; }};
};

TEST_F(TurnCountdownTest, CountsWholeSecondsDownToZero) {
    EXPECT_FALSE(countdown.Running());
    countdown.Start(15);
    EXPECT_TRUE(countdown.Running());
    EXPECT_EQ(countdown.SecondsLeft(), 15);
    now += 1;
    EXPECT_EQ(countdown.SecondsLeft(), 15); // rounded up: 0 only when time is out
    now += 2'999;
    EXPECT_EQ(countdown.SecondsLeft(), 12);
    now += 11'999;
    EXPECT_EQ(countdown.SecondsLeft(), 1);
    EXPECT_FALSE(countdown.Expired());
    now += 1;
    EXPECT_EQ(countdown.SecondsLeft(), 0);
    EXPECT_TRUE(countdown.Expired());
    now += 5'000;
    EXPECT_EQ(countdown.SecondsLeft(), 0);
}

TEST_F(TurnCountdownTest, PauseHoldsTheTimeLeft) {
    countdown.Start(30);
    now += 10'000;
    countdown.Pause();
    now += 60'000; // a dialog open for a minute
    EXPECT_EQ(countdown.SecondsLeft(), 20);
    EXPECT_FALSE(countdown.Expired());
    countdown.Resume();
    EXPECT_EQ(countdown.SecondsLeft(), 20);
    now += 5'000;
    EXPECT_EQ(countdown.SecondsLeft(), 15);
    // Noticed late: paused as from when the dialog opened.
    now += 4'000;
    countdown.PauseAt(now - 4'000);
    EXPECT_EQ(countdown.SecondsLeft(), 15);
    countdown.Resume();
    EXPECT_EQ(countdown.SecondsLeft(), 15);
}

TEST_F(TurnCountdownTest, StartBeginsAFreshTurnAndZeroOrStopEndsIt) {
    countdown.Start(15);
    now += 14'000;
    countdown.Start(15);
    EXPECT_EQ(countdown.SecondsLeft(), 15);
    countdown.Pause();
    countdown.Start(60);
    EXPECT_FALSE(countdown.Paused());
    EXPECT_EQ(countdown.SecondsLeft(), 60);
    countdown.Start(0);
    EXPECT_FALSE(countdown.Running());
    EXPECT_FALSE(countdown.Expired());
    countdown.Start(15);
    countdown.Stop();
    now += 20'000;
    EXPECT_FALSE(countdown.Expired());
}

TEST(CountdownTexts, FollowTheRoundText) {
    EXPECT_EQ(CountdownSuffix(12), G(" · 剩余 12 秒"));
    EXPECT_EQ(TimeUpText(), G("时间到！"));
}

} // namespace
