// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/random_index.h"
#include "game/reply_pool.h"
#include "store/poem_index.h"
#include "tests/game/game_test_support.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <utility>

namespace {

std::vector<std::string> Alphabet() {
    return {G("月"), G("明"), G("圆"), G("春"), G("来"), G("海"), G("故"),
            G("人"), G("酒"), G("Ａ"), G("ａ"), "A",     "a",     "\x81\x61"};
}

TPoemArray RandomStore(std::mt19937& rng, int poems) {
    const auto alphabet = Alphabet();
    TPoemArray store;
    for (int i = 0; i < poems; ++i) {
        TPoemRecord poem{"T" + std::to_string(i), "", "", "x", {}};
        const int sentences = static_cast<int>(rng() % 5);
        for (int j = 0; j < sentences; ++j) {
            std::string s;
            const int chars = 1 + static_cast<int>(rng() % 3);
            for (int k = 0; k < chars; ++k) {
                s += alphabet[rng() % 9 + (rng() % 4 == 0 ? 5 : 0)];
            }
            poem.Sentences.push_back(s);
        }
        store.push_back(std::move(poem));
    }
    return store;
}

std::vector<TRule> Rules() {
    std::vector<TRule> rules;
    for (const char* k : {"月", "明月", "来海", "春", "Ａ", "ａ"}) {
        rules.push_back({true, G(k), ""});
    }
    rules.push_back({true, "a", ""});
    rules.push_back({true, "A", ""});
    rules.push_back({true, "", ""});
    for (const char* t : {"月亮（月亮、思乡）", "春天", "友情（友情、送别）", "酒", "冬天"}) {
        rules.push_back({false, "", G(t)});
    }
    // 古法按位 at each place a short sentence has, and 双字.
    for (int place = 1; place <= 4; ++place) {
        for (const char* k : {"月", "a"}) {
            TRule rule = MakeRule(true, G(k), "", TPlayKind::Place);
            rule.Place = place;
            rules.push_back(rule);
        }
    }
    for (const char* k : {"明月", "月Ａ", "春a"}) {
        rules.push_back(MakeRule(true, G(k), "", TPlayKind::TwoKeywords));
    }
    return rules;
}

// The pool must choose exactly what the scan of the store would choose for the same drawn
// index, turn after turn, while sentences are said by both sides.
TEST(ReplyPoolTest, PicksWhatTheScanPicksForTheSameDraw) {
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        const TPoemArray store = RandomStore(rng, 1 + static_cast<int>(rng() % 40));
        const int count =
            round % 5 == 0 ? static_cast<int>(store.size()) / 2 : static_cast<int>(store.size());
        TPoemIndex index;
        index.Build(store, count);
        for (const TRule& rule : Rules()) {
            TUsedSentences used;
            TReplyPool pool;
            for (int turn = 0; turn < 200; ++turn) {
                // Sometimes the user says a sentence of the store first.
                if (rng() % 3 == 0 && !store.empty()) {
                    const auto& poem = store[rng() % store.size()];
                    if (!poem.Sentences.empty()) {
                        used.Add(std::string(poem.Sentences[rng() % poem.Sentences.size()]));
                    }
                }
                const auto expected = ScanCandidates(store, count, rule, used);
                size_t drawnN = 0;
                size_t drawnK = 0;
                const auto id = pool.Pick(index, rule, used, [&](size_t n) {
                    drawnN = n;
                    drawnK = rng() % n;
                    return drawnK;
                });
                if (expected.empty()) {
                    ASSERT_FALSE(id.has_value());
                    break;
                }
                ASSERT_TRUE(id.has_value());
                ASSERT_EQ(drawnN, expected.size());
                ASSERT_EQ((TScanCandidate{index.PoemOf(*id), index.SentenceIndexOf(*id)}),
                          expected[drawnK]);
                used.Add(std::string(index.SentenceText(*id)));
            }
        }
    }
}

TEST(ReplyPoolTest, NeverRepeatsASentenceOrItsCaseVariant) {
    TPoemArray store;
    store.push_back({"A", "", "", "x", {G("ＡＢ月"), G("明月"), G("明月")}});
    store.push_back({"B", "", "", "x", {G("ａｂ月"), G("明月"), G("圆月")}});
    TPoemIndex index;
    index.Build(store, 2);
    TUsedSentences used;
    TReplyPool pool;
    const TRule rule{true, G("月"), ""};
    std::vector<std::string> said;
    while (auto id = pool.Pick(index, rule, used, [](size_t n) { return n - 1; })) {
        const std::string s(index.SentenceText(*id));
        EXPECT_FALSE(used.Contains(s)) << AnsiToUtf8(s);
        used.Add(s);
        said.push_back(s);
    }
    // Three distinct sentences under the set's equality: ＡＢ月/ａｂ月, 明月, 圆月.
    EXPECT_EQ(said.size(), 3u);
}

// Texts longer than any real sentence are indexed whole, repeated characters once.
TEST(ReplyPoolTest, LongTextsAreIndexedWhole) {
    TPoemArray store;
    store.push_back({"A", "", "", "x", {G("一二三四五六七八九十甲乙丙丁戊己庚辛壬癸月月")}});
    store.push_back({"B", "", "", "x", {G("床前明月光")}});
    TPoemIndex index;
    index.Build(store, 2);
    EXPECT_EQ(RuleCandidates(index, {true, G("月"), ""}), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(RuleCandidates(index, {true, G("癸月"), ""}), (std::vector<uint32_t>{0}));
    EXPECT_EQ(index.SentencesWithChar(G("一")).size(), 1u);
}

// Indices beyond 16 bits: a poem after the 65,536th and a sentence after the 65,536th.
TEST(ReplyPoolTest, ReachesPoemsAndSentencesBeyondSixteenBits) {
    std::vector<TPoemRecord> records(70000, TPoemRecord{"P", "", "", "x", {G("春眠不觉晓")}});
    records[69999] = {G("远"), G("某"), "", "x", {G("明月何时照我还")}};
    records[5].Sentences.assign(65999, G("春眠不觉晓"));
    records[5].Sentences.push_back(G("海上生明月"));
    records[5].Title = G("长");
    const TPoemArray store(records.begin(), records.end());
    TPoemIndex index;
    index.Build(store, 70000);
    TUsedSentences used;
    TReplyPool pool;
    const TRule rule{true, G("月"), ""};
    auto id = pool.Pick(index, rule, used, [](size_t) { return size_t{1}; });
    ASSERT_TRUE(id);
    EXPECT_EQ(index.PoemOf(*id), 69999);
    EXPECT_EQ(index.SentenceIndexOf(*id), 0);
    id = pool.Pick(index, rule, used, [](size_t) { return size_t{0}; });
    ASSERT_TRUE(id);
    EXPECT_EQ(index.PoemOf(*id), 5);
    EXPECT_EQ(index.SentenceIndexOf(*id), 65999);
    EXPECT_EQ(index.SentenceText(*id), G("海上生明月"));
}

// The choice is as even as the source's draw: the pool asks for an index below the number of
// candidates (a line held twice counts twice) and each index gives another candidate, so
// every candidate is reached by exactly one draw. A line said leaves the draw in every copy.
TEST(ReplyPoolTest, EachDrawBelowTheCountGivesAnotherCandidate) {
    TPoemArray store;
    store.push_back({"A", "", "", "x", {G("床前明月光"), G("疑是地上霜"), G("举头望明月")}});
    store.push_back({"B", "", "", "x", {G("举头望明月"), G("海上生明月")}});
    store.push_back({"C", "", "", "x", {G("明月松间照"), G("月落乌啼霜"), G("清泉石上流")}});
    TPoemIndex index;
    index.Build(store, 3);
    TUsedSentences used;
    TReplyPool pool;
    const TRule rule{true, G("月"), ""};
    const auto drawAll = [&] {
        std::multiset<std::pair<int, int>> reached;
        size_t asked = 0;
        for (size_t k = 0;; ++k) {
            const auto id = pool.Pick(index, rule, used, [&](size_t n) {
                asked = n;
                return k;
            });
            if (!id || k >= asked) {
                break;
            }
            reached.insert({index.PoemOf(*id), index.SentenceIndexOf(*id)});
        }
        return std::make_pair(asked, reached);
    };
    const auto [asked, reached] = drawAll();
    EXPECT_EQ(asked, 6u);
    EXPECT_EQ(reached,
              (std::multiset<std::pair<int, int>>{{0, 0}, {0, 2}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
    used.Add(G("举头望明月"));
    const auto [askedAfter, reachedAfter] = drawAll();
    EXPECT_EQ(askedAfter, 4u);
    EXPECT_EQ(reachedAfter, (std::multiset<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 0}, {2, 1}}));
}

TEST(RandomIndexTest, ASeededSourceRepeatsItselfAndStaysInRange) {
    const TRandomIndex a = SeededIndex(7);
    const TRandomIndex b = SeededIndex(7);
    for (size_t n : {1u, 2u, 3u, 10u, 1000u}) {
        for (int i = 0; i < 50; ++i) {
            const size_t x = a(n);
            EXPECT_EQ(x, b(n));
            EXPECT_LT(x, n);
            EXPECT_LT(ClockSeededIndex(n), n);
        }
    }
}

} // namespace
