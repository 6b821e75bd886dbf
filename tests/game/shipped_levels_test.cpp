// The computer's level on 唐诗三百首 as the build ships it, keyword 月, over many games: at
// 初学 every reply comes from the best known twentieth of the poems, and the computer runs
// out, so the player wins, after fewer exchanges than at 博学.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uMain.h"
#include "game/computer_level.h"
#include "game/feihualing_game.h"
#include "game/sentence_tests.h"
#include "tests/game/game_test_support.h"
#include "tests/support/needs.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_test_support.h"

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

// The player says the fitting sentences in store order, skipping those already said; the
// game is the model itself, the replies read from what each turn returns.
TGameResult Play(const TPoemStore& store, TComputerLevel level, unsigned seed) {
    std::mt19937 rng(seed);
    TFeihualingGame game(
        store, [&rng](size_t n) { return rng() % n; }, SteadyClockMs);
    TGameOptions options;
    options.ComputerLevel = level;
    game.Start(TRule{true, G("月"), ""}, true, options);
    TGameResult result;
    for (const auto& poem : store.Poems()) {
        for (const std::string_view sentence : poem.Sentences) {
            const std::string s(sentence);
            if (!game.Playing()) {
                break;
            }
            if (!ContainsKeyword(s, G("月")) || game.Used().Contains(s)) {
                continue;
            }
            const TTurnResult turn = game.Submit(s);
            ++result.Exchanges;
            for (const TSaidSentence& reply : turn.Replies) {
                result.Replies.push_back(reply.Sentence);
            }
            if (turn.GameOver()) {
                result.PlayerWon = turn.DropOuts.back().Reason == TEndReason::ComputerOut &&
                                   turn.DropOuts.back().Winner == 0;
            }
        }
    }
    return result;
}

TEST(ShippedLevelsTest, ABeginnerKnowsTheBestKnownTwentiethAndRunsOutSooner) {
    if (!std::filesystem::exists(std::string(FHL_BIN_DIR) + "/db21.mdb")) {
        FHL_MISSING() << "db21.mdb has not been built beside the program in " << FHL_BIN_DIR;
    }
    TMessageBoxRecorder boxes;
    TfrmMain w(BuildEnvironment(boxes.Sink()));
    w.Setup().FSourceIndex = 0; // 唐诗三百首
    w.LoadPoems();
    ASSERT_TRUE(boxes.Calls.empty());
    ASSERT_GT(w.Store().Count(), 100);
    if (!w.Store().HasFame()) {
        // A database without fame values: a fixed ranking of its own stands in.
        TPoemArray poems(w.Store().Poems().begin(), w.Store().Poems().end());
        for (size_t i = 0; i < poems.size(); ++i) {
            poems.SetFame(i, static_cast<int32_t>((i * 7919) % 1009 + 1));
        }
        w.Store().Assign(std::move(poems), true);
        RecordProperty("fame", "synthetic");
    }

    const std::vector<uint8_t> known = KnownPoems(w.Store(), TComputerLevel::Beginner);
    ASSERT_EQ(known.size(), w.Store().Poems().size());
    std::set<std::string> knownSentences;
    for (size_t p = 0; p < known.size(); ++p) {
        if (known[p] == 1) {
            knownSentences.insert(w.Store().Poems()[p].Sentences.begin(),
                                  w.Store().Poems()[p].Sentences.end());
        }
    }

    for (unsigned seed = 1; seed <= 12; ++seed) {
        const TGameResult beginner = Play(w.Store(), TComputerLevel::Beginner, seed);
        const TGameResult erudite = Play(w.Store(), TComputerLevel::Erudite, seed);
        for (const std::string& reply : beginner.Replies) {
            EXPECT_EQ(knownSentences.count(reply), 1u)
                << "seed " << seed << ": " << AnsiToUtf8(reply);
        }
        EXPECT_TRUE(beginner.PlayerWon) << "seed " << seed;
        EXPECT_LT(beginner.Exchanges, erudite.Exchanges) << "seed " << seed;
    }
}

} // namespace
