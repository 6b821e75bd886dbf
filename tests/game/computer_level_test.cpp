// The computer's knowledge by level: which poems it knows, and that its replies stay in them.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/computer_level.h"
#include "game/options_values.h"
#include "game/reply_pool.h"
#include "store/poem_index.h"
#include "tests/game/game_test_support.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

TEST(ComputerLevelTest, KnownShareRoundsUpAndKeepsOnePoem) {
    struct TCase {
        int32_t Count;
        TComputerLevel Level;
        int32_t Known;
    };
    const TCase cases[] = {
        {0, TComputerLevel::Beginner, 0},    {1, TComputerLevel::Beginner, 1},
        {20, TComputerLevel::Beginner, 1},   {21, TComputerLevel::Beginner, 2},
        {311, TComputerLevel::Beginner, 16}, {311, TComputerLevel::Practiced, 63},
        {5, TComputerLevel::Practiced, 1},   {6, TComputerLevel::Practiced, 2},
        {311, TComputerLevel::Erudite, 311},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(KnownPoemCount(c.Count, c.Level), c.Known)
            << c.Count << " poems, level " << static_cast<int>(c.Level);
    }
}

TEST(ComputerLevelTest, KnowsTheBestKnownPoemsEarlierFirstOnTies) {
    TPoemArray store(10, TPoemRecord{"P", "", "", "x", {G("床前明月光")}});
    const int32_t fame[] = {5, 90, 7, 90, 1, 0, 3, 60, 2, 8};
    for (size_t i = 0; i < store.size(); ++i) {
        store.SetFame(i, fame[i]);
    }
    TPoemStore poems;
    poems.Assign(store, true);
    // Two of ten at 熟读: the two poems of fame 90.
    EXPECT_EQ(KnownPoems(poems, TComputerLevel::Practiced),
              (std::vector<uint8_t>{0, 1, 0, 1, 0, 0, 0, 0, 0, 0}));
    // One at 初学: the earlier of the two.
    EXPECT_EQ(KnownPoems(poems, TComputerLevel::Beginner),
              (std::vector<uint8_t>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // 博学 knows everything: no limit at all.
    EXPECT_TRUE(KnownPoems(poems, TComputerLevel::Erudite).empty());
    // Only the poems in the store count.
    poems.Assign(TPoemArray(store.begin(), store.begin() + 3), true);
    EXPECT_EQ(KnownPoems(poems, TComputerLevel::Beginner), (std::vector<uint8_t>{0, 1, 0}));

    // A source without fame values is known whole, whatever its records hold.
    poems.Assign(store, false);
    EXPECT_TRUE(KnownPoems(poems, TComputerLevel::Beginner).empty());
}

// A random store of poems with sentences holding 月 or not, and fame values.
TPoemArray FamousStore(std::mt19937& rng, int poems, bool withFame) {
    const char* chars[] = {"月", "明", "春", "花", "人", "酒"};
    TPoemArray store;
    for (int i = 0; i < poems; ++i) {
        TPoemRecord poem{"T" + std::to_string(i), "", "", "x", {}};
        const int sentences = 1 + static_cast<int>(rng() % 4);
        for (int j = 0; j < sentences; ++j) {
            std::string s;
            for (int k = 0; k < 5; ++k) {
                s += G(chars[rng() % 6]);
            }
            poem.Sentences.push_back(s);
        }
        poem.Fame = withFame ? static_cast<int32_t>(rng() % 50) : 0;
        store.push_back(std::move(poem));
    }
    return store;
}

// Over many games, the computer at each level answers only from the poems it knows, and
// runs out exactly when every fitting sentence of those poems has been said.
TEST(ComputerLevelTest, RepliesComeOnlyFromKnownPoemsUntilTheyRunOut) {
    std::mt19937 rng(16);
    const TRule rule{true, G("月"), ""};
    for (int game = 0; game < 60; ++game) {
        const TPoemArray store = FamousStore(rng, 20 + static_cast<int>(rng() % 60), true);
        TPoemStore poems;
        poems.Assign(store, true);
        const TPoemIndex& index = poems.Index();
        for (TComputerLevel level : {TComputerLevel::Practiced, TComputerLevel::Beginner}) {
            const std::vector<uint8_t> known = KnownPoems(poems, level);
            ASSERT_EQ(known.size(), store.size());
            TUsedSentences used;
            TReplyPool pool;
            pool.SetKnownPoems(known);
            for (;;) {
                const auto id = pool.Pick(index, rule, used, [&](size_t n) { return rng() % n; });
                if (!id) {
                    break;
                }
                ASSERT_EQ(known[static_cast<size_t>(index.PoemOf(*id))], 1);
                ASSERT_TRUE(ContainsKeyword(std::string(index.SentenceText(*id)), rule.Keyword));
                ASSERT_FALSE(used.Contains(std::string(index.SentenceText(*id))));
                used.Add(std::string(index.SentenceText(*id)));
            }
            // Nothing fitting is left unsaid in the known poems.
            for (size_t p = 0; p < store.size(); ++p) {
                for (const std::string_view sentence : store[p].Sentences) {
                    const std::string s(sentence);
                    if (known[p] == 1 && ContainsKeyword(s, rule.Keyword)) {
                        EXPECT_TRUE(used.Contains(s)) << "game " << game;
                    }
                }
            }
        }
    }
}

// Without fame, every level picks exactly what the described choice picks for the same draws.
TEST(ComputerLevelTest, WithoutFameEveryLevelChoosesAsTheWholeStore) {
    std::mt19937 rng(61);
    const TRule rule{true, G("月"), ""};
    for (int game = 0; game < 30; ++game) {
        const TPoemArray store = FamousStore(rng, 10 + static_cast<int>(rng() % 40), false);
        const auto count = static_cast<int32_t>(store.size());
        TPoemStore poems;
        poems.Assign(store, false);
        const TPoemIndex& index = poems.Index();
        for (TComputerLevel level :
             {TComputerLevel::Erudite, TComputerLevel::Practiced, TComputerLevel::Beginner}) {
            TUsedSentences used;
            TReplyPool pool;
            pool.SetKnownPoems(KnownPoems(poems, level));
            std::mt19937 draws(static_cast<unsigned>(game));
            for (;;) {
                const auto expected = ScanCandidates(store, count, rule, used);
                size_t drawn = 0;
                const auto id = pool.Pick(index, rule, used, [&](size_t n) {
                    drawn = draws() % n;
                    return drawn;
                });
                if (expected.empty()) {
                    ASSERT_FALSE(id);
                    break;
                }
                ASSERT_TRUE(id);
                ASSERT_EQ((TScanCandidate{index.PoemOf(*id), index.SentenceIndexOf(*id)}),
                          expected[drawn]);
                used.Add(std::string(index.SentenceText(*id)));
            }
        }
    }
}

// A change of level between games takes hold in the same pool.
TEST(ComputerLevelTest, PoolFollowsAChangeOfKnownPoems) {
    TPoemArray store;
    store.push_back({"A", "", "", "x", {G("床前明月光")}, 1});
    store.push_back({"B", "", "", "x", {G("举头望明月")}, 9});
    TPoemIndex index;
    index.Build(store, 2);
    TUsedSentences used;
    TReplyPool pool;
    const TRule rule{true, G("月"), ""};
    pool.SetKnownPoems({0, 1});
    pool.Prepare(index, rule, used);
    EXPECT_EQ(pool.Remaining(), 1u);
    pool.SetKnownPoems({});
    pool.Prepare(index, rule, used);
    EXPECT_EQ(pool.Remaining(), 2u);
}

TEST(OptionValuesTest, ReadsWritesAndShrugsOffBadValues) {
    EXPECT_EQ(OptionsToValues(OptionsFromValues({})), OptionsToValues(TGameOptions{}));
    for (TComputerLevel level :
         {TComputerLevel::Erudite, TComputerLevel::Practiced, TComputerLevel::Beginner}) {
        for (int32_t limit : kTurnTimeLimits) {
            for (bool flag : {false, true}) {
                TGameOptions o;
                o.ComputerLevel = level;
                o.TurnTimeLimitSeconds = limit;
                o.HighlightKeyword = flag;
                o.TraditionalInput = !flag;
                o.SuggestCorrection = flag;
                const TGameOptions back = OptionsFromValues(OptionsToValues(o));
                EXPECT_EQ(back.ComputerLevel, o.ComputerLevel);
                EXPECT_EQ(back.TurnTimeLimitSeconds, o.TurnTimeLimitSeconds);
                EXPECT_EQ(back.HighlightKeyword, o.HighlightKeyword);
                EXPECT_EQ(back.TraditionalInput, o.TraditionalInput);
                EXPECT_EQ(back.SuggestCorrection, o.SuggestCorrection);
            }
        }
    }
    // A later line wins; a bad value puts its option back to the default; unknown keys pass.
    const TGameOptions o = OptionsFromValues({{"ComputerLevel", "Beginner"},
                                              {"TurnTimeLimitSeconds", "30"},
                                              {"TurnTimeLimitSeconds", "45"},
                                              {"HighlightKeyword", "0"},
                                              {"TraditionalInput", "maybe"},
                                              {"Colour", "red"}});
    EXPECT_EQ(o.ComputerLevel, TComputerLevel::Beginner);
    EXPECT_EQ(o.TurnTimeLimitSeconds, 0);
    EXPECT_FALSE(o.HighlightKeyword);
    EXPECT_TRUE(o.TraditionalInput);
}

} // namespace
