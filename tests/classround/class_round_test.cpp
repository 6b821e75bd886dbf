// Headless seats play whole rounds against a real server: every seat sees the same history
// in the same order, no line counts twice, turns keep their order, and the round survives a
// server restart and a seat that vanishes. Short forms of bench/class_round_bench.cpp.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classround/headless_round.h"
#include "tests/classround/class_test_server.h"
#include "tests/support/needs.h"

#include <gtest/gtest.h>

namespace {

class ClassRoundTest : public testing::Test {
  protected:
    // One server for the suite: making a cluster takes seconds.
    static void SetUpTestSuite() { Server = new TOwnClassServer; }
    static void TearDownTestSuite() {
        delete Server;
        Server = nullptr;
    }

    void SetUp() override {
        if (!Server->Started()) {
            FHL_MISSING() << "cannot start a PostgreSQL server (postgresql not installed?)";
        }
        ASSERT_TRUE(MakeClassDatabase(Server->Login, "class_round", Db));
        Store.Assign(HeadlessPoems(400));
    }

    void ExpectSound(const THeadlessRoundReport& r, int lines) {
        EXPECT_EQ(r.Failure, "");
        EXPECT_EQ(r.LinesSaid, lines);
        EXPECT_TRUE(r.SameHistory);
        EXPECT_EQ(r.RepeatedLines, 0);
        EXPECT_EQ(r.TurnsOutOfOrder, 0);
        EXPECT_TRUE(r.ScoresAgree);
    }

    static TOwnClassServer* Server;
    TClassTestDatabase Db;
    TPoemStore Store;
};

TOwnClassServer* ClassRoundTest::Server = nullptr;

} // namespace

TEST_F(ClassRoundTest, FortySeatsSeeOneHistory) {
    THeadlessRoundOptions o;
    o.ConnInfo = Db.Player;
    o.Seats = 40;
    o.Lines = 80;
    const THeadlessRoundReport r = PlayHeadlessRound(Store, o);
    ExpectSound(r, o.Lines);
    EXPECT_EQ(r.LatencyMs.size(), static_cast<size_t>(o.Lines));
}

TEST_F(ClassRoundTest, SeatsRejoinAfterTheServerRestarts) {
    THeadlessRoundOptions o;
    o.ConnInfo = Db.Player;
    o.Seats = 8;
    o.Lines = 40;
    o.RestartAfter = 20;
    o.Restart = [] { Server->Restart(); };
    const THeadlessRoundReport r = PlayHeadlessRound(Store, o);
    ExpectSound(r, o.Lines);
    // Every seat and the teacher came back.
    EXPECT_GE(r.Rejoins, o.Seats + 1);
}

TEST_F(ClassRoundTest, AKilledSeatTimesOutAndTheRoundGoesOn) {
    THeadlessRoundOptions o;
    o.ConnInfo = Db.Player;
    o.Seats = 4;
    o.Lines = 16;
    o.CountdownSeconds = 2;
    o.KillAfter = 2;
    o.KillSeat = 4;
    const THeadlessRoundReport r = PlayHeadlessRound(Store, o);
    ExpectSound(r, o.Lines);
    EXPECT_EQ(r.TimeUps, 1);
}
