// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/lookups.h"
#include "store/poem_index.h"
#include "tests/game/game_test_support.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Poems 3 and 8 both hold 床前明月光; the others are fillers.
class LookupsTest : public testing::Test {
  protected:
    void SetUp() override {
        std::vector<TPoemRecord> records;
        for (int i = 0; i < 10; ++i) {
            records.push_back(MakePoem("杂诗", "无名", "宋", "白日依山尽，黄河入海流。"));
        }
        records[3] = MakePoem("静夜思", "李白", "唐", "床前明月光，疑是地上霜。");
        records[8] = MakePoem("夜思", "李白", "", "床前明月光，举头望明月。");
        records[5] = MakePoem("无题", "", "", "春眠不觉晓，处处闻啼鸟。");
        poems = TPoemArray(records.begin(), records.end());
        index.Build(poems, static_cast<int>(poems.size()));
    }

    TPoemArray poems;
    TPoemIndex index;
};

TEST_F(LookupsTest, AllFiveDescribeTheFirstPoemHoldingTheSentence) {
    for (const TPoemIndex* idx : std::initializer_list<const TPoemIndex*>{nullptr, &index}) {
        const std::string s = G("床前明月光");
        const int n = static_cast<int>(poems.size());
        EXPECT_EQ(FindPoemTitle(s, poems, n, idx), G("静夜思"));
        EXPECT_EQ(FindPoemAuthor(s, poems, n, idx), G("李白"));
        EXPECT_EQ(FindPoemDynasty(s, poems, n, idx), G("唐"));
        EXPECT_EQ(FindPoemContent(s, poems, n, idx), G("床前明月光，疑是地上霜。"));
        EXPECT_EQ(PoemReference(s, poems, n, idx), G("《静夜思》【唐】李白"));
    }
}

struct ReferenceCase {
    const char* name;
    const char* sentence;
    const char* expected;
};

void PrintTo(const ReferenceCase& c, std::ostream* os) {
    *os << c.name;
}

class ReferenceTest : public LookupsTest, public testing::WithParamInterface<ReferenceCase> {};

TEST_P(ReferenceTest, ReferenceAndEmptyResults) {
    const auto& c = GetParam();
    const int n = static_cast<int>(poems.size());
    const std::string s = G(c.sentence);
    EXPECT_EQ(PoemReference(s, poems, n, &index), G(c.expected));
    EXPECT_EQ(PoemReference(s, poems, n), G(c.expected));
    if (*c.expected == '\0') {
        EXPECT_EQ(FindPoemTitle(s, poems, n, &index), "");
        EXPECT_EQ(FindPoemAuthor(s, poems, n, &index), "");
        EXPECT_EQ(FindPoemDynasty(s, poems, n, &index), "");
        EXPECT_EQ(FindPoemContent(s, poems, n, &index), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReferenceTest,
                         testing::Values(ReferenceCase{"dynasty_and_author", "疑是地上霜",
                                                       "《静夜思》【唐】李白"},
                                         ReferenceCase{"no_dynasty", "举头望明月", "《夜思》李白"},
                                         ReferenceCase{"title_only", "处处闻啼鸟", "《无题》"},
                                         ReferenceCase{"absent", "低头思故乡", ""},
                                         ReferenceCase{"trailing_comma", "疑是地上霜，", ""},
                                         ReferenceCase{"space_inside", "疑是 地上霜", ""},
                                         ReferenceCase{"empty", "", ""}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LookupsTest, EmptyStoreAndCountBelowTheArray) {
    TPoemArray none;
    TPoemIndex emptyIndex;
    emptyIndex.Build(none, 0);
    EXPECT_EQ(PoemReference(G("床前明月光"), none, 0, &emptyIndex), "");
    EXPECT_EQ(FindPoemContent(G("床前明月光"), none, 0), "");
    // Only records 0..count-1 are searched.
    TPoemIndex first3;
    first3.Build(poems, 3);
    EXPECT_EQ(FindPoemIndex(G("床前明月光"), poems, 3, &first3), -1);
    EXPECT_EQ(ScanForPoem(G("床前明月光"), poems, 3), -1);
    EXPECT_EQ(FindPoemIndex(G("床前明月光"), poems, 4, &first3), 3); // not covered: scans
}

// Random stores over a tiny alphabet, so that lines repeat within and across poems, some
// differ only in letter case, and some hold bytes of one character across two.
std::vector<std::string> Alphabet() {
    return {G("月"), G("明"), G("圆"), G("春"), G("来"), G("海"), G("故"),
            G("人"), G("酒"), G("Ａ"), G("ａ"), "A",     "a",     "\x81\x61"};
}

TPoemArray RandomStore(std::mt19937& rng, int poems, size_t alphabetSize) {
    const auto alphabet = Alphabet();
    TPoemArray store;
    for (int i = 0; i < poems; ++i) {
        TPoemRecord poem{"T" + std::to_string(i), "A" + std::to_string(i % 3), "", "x", {}};
        const int sentences = static_cast<int>(rng() % 5);
        for (int j = 0; j < sentences; ++j) {
            std::string s;
            const int chars = 1 + static_cast<int>(rng() % 3);
            for (int k = 0; k < chars; ++k) {
                s += alphabet[rng() % alphabetSize];
            }
            poem.Sentences.push_back(s);
        }
        store.push_back(std::move(poem));
    }
    return store;
}

TEST(PoemIndexTest, AgreesWithTheScanOnRandomStores) {
    std::mt19937 rng(20240601);
    const auto alphabet = Alphabet();
    for (int round = 0; round < 40; ++round) {
        const TPoemArray store = RandomStore(rng, 1 + static_cast<int>(rng() % 60), 6 + round % 9);
        const int count =
            round % 4 == 0 ? static_cast<int>(store.size()) / 2 : static_cast<int>(store.size());
        TPoemIndex index;
        index.Build(store, count);
        std::vector<std::string> probes{"", G("月月月月")};
        for (const auto& poem : store) {
            probes.insert(probes.end(), poem.Sentences.begin(), poem.Sentences.end());
        }
        for (const auto& a : alphabet) {
            for (const auto& b : alphabet) {
                probes.push_back(a + b);
            }
        }
        for (const auto& s : probes) {
            ASSERT_EQ(FindPoemIndex(s, store, count, &index), ScanForPoem(s, store, count))
                << "round " << round;
        }
    }
}

} // namespace
