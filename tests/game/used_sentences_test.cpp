// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/used_sentences.h"
#include "store/sentence_key.h"
#include "tests/game/game_test_support.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

namespace {

TEST(UsedSentencesTest, MarkedSentenceIsUsedAndKeptOnce) {
    TUsedSentences used;
    EXPECT_FALSE(used.Contains(G("床前明月光")));
    used.Add(G("床前明月光"));
    EXPECT_TRUE(used.Contains(G("床前明月光")));
    used.Add(G("床前明月光"));
    EXPECT_EQ(used.Count(), 1u);
    EXPECT_FALSE(used.Contains(G("疑是地上霜")));
}

TEST(UsedSentencesTest, ClearForgetsEverything) {
    TUsedSentences used;
    used.Add(G("床前明月光"));
    const uint64_t before = used.Generation();
    used.Clear();
    EXPECT_FALSE(used.Contains(G("床前明月光")));
    EXPECT_EQ(used.Count(), 0u);
    EXPECT_NE(used.Generation(), before);
}

struct SameCase {
    const char* name;
    std::string marked;
    std::string probe;
    bool same;
};

void PrintTo(const SameCase& c, std::ostream* os) {
    *os << c.name;
}

class SameSentenceTest : public testing::TestWithParam<SameCase> {};

TEST_P(SameSentenceTest, LetterCaseFoldsAndNothingElse) {
    const auto& c = GetParam();
    TUsedSentences used;
    used.Add(c.marked);
    EXPECT_EQ(used.Contains(c.probe), c.same);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameSentenceTest,
    testing::Values(SameCase{"ascii_case", "ABC", "abc", true},
                    SameCase{"ascii_mixed", "aBc", "AbC", true},
                    SameCase{"fullwidth_case", G("ＡＢＣ"), G("ａｂｃ"), true},
                    SameCase{"width_differs", "A", G("Ａ"), false},
                    SameCase{"greek_case", G("ΑΒΓ"), G("αβγ"), true},
                    SameCase{"cyrillic_case", G("ДОМ"), G("дом"), true},
                    SameCase{"chinese_differs", G("床前明月光"), G("床前明月先"), false},
                    // A compatibility ideograph (FD 9C, U+F92C) and its unified form 郎.
                    SameCase{"compatibility_ideograph", G("郎骑竹马来"), "\xFD\x9C" + G("骑竹马来"),
                             false},
                    // Bytes that are no character of the code page stay themselves.
                    SameCase{"undefined_codes", "\xA2\xAB", "\xA2\xAC", false},
                    SameCase{"trail_byte_not_folded", "\x81\x41", "\x81\x61", false}),
    [](const auto& p) { return std::string(p.param.name); });

// Only real case pairs fold: no two distinct characters without a case share a key, so no
// sentence is ever refused as said when it was not.
TEST(SentenceKeyTest, EveryFoldedCharacterIsACasePair) {
    int folded = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string ch{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string key = SentenceKey(ch);
            if (key == ch) {
                continue;
            }
            ++folded;
            const std::u16string from = AnsiToWide(ch);
            const std::u16string to = AnsiToWide(key);
            ASSERT_EQ(from.size(), 1u);
            ASSERT_EQ(to.size(), 1u);
            EXPECT_EQ(static_cast<char32_t>(u_foldCase(from[0], U_FOLD_CASE_DEFAULT)),
                      static_cast<char32_t>(to[0]));
            EXPECT_EQ(SentenceKey(key), key); // folded keys are stable
        }
    }
    // Full-width Latin, Greek and Cyrillic capitals at least.
    EXPECT_GE(folded, 26 + 24 + 33);
}

// The index hashes a sentence's key without making it; a look-up hashes the key it made. Both
// must agree, or a stored sentence would be looked for in the wrong bucket.
TEST(SentenceKeyTest, HashingTheKeyInPlaceEqualsHashingTheMadeKey) {
    const std::string texts[] = {"",
                                 "ABC",
                                 G("床前明月光"),
                                 G("ＡＢＣ，Def"),
                                 G("ΑΒΓ дом"),
                                 "\xFD\x9C" + G("骑竹马来"),
                                 G("明月") + "\xB5", // a lone lead byte at the end
                                 "\x81\x41\xA2\xAB"};
    for (const std::string& text : texts) {
        EXPECT_EQ(HashSentenceKey(text), HashBytes(SentenceKey(text))) << text;
    }
    // Every two-byte character, and each behind a capital Latin letter.
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string ch{'Q', static_cast<char>(lead), static_cast<char>(trail)};
            ASSERT_EQ(HashSentenceKey(ch), HashBytes(SentenceKey(ch))) << lead << " " << trail;
        }
    }
}

} // namespace
