// Twenty thousand seeded turns on the shipped 唐诗三百首, read without a window: every check of
// the soak player holds (the long run is a benchmark).
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/soak_play.h"
#include "config/paths.h"
#include "config/settings.h"
#include "store/db/db_connection.h"
#include "store/db/poem_sources.h"
#include "store/poem_rows.h"
#include "tests/game/shipped_tang.h"
#include "tests/support/needs.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(SoakTest, SeededGamesOnTheShippedStoreKeepEveryRule) {
    const std::string path = ShippedDatabase();
    if (!std::filesystem::exists(path)) {
        FHL_MISSING() << "db21.mdb has not been built beside the program in " << FHL_BIN_DIR;
    }
    TPoemStore store;
    LoadShippedTang(store);
    ASSERT_GT(store.Count(), 100);

    for (uint64_t seed : {1u, 2u}) {
        const TSoakFigures f = PlaySoak(store, 10000, seed);
        EXPECT_EQ(f.FaultCount, 0) << "seed " << seed << ": " << f.Faults.front();
        EXPECT_GE(f.Turns, 10000);
        EXPECT_GT(f.Accepted, 3000);
        EXPECT_GT(f.Refused, 100);
        EXPECT_GT(f.Replies, 100);
        EXPECT_GT(f.SeveralPlayerGames, 5);
    }
}

} // namespace
