// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/fitting_chars.h"
#include "tests/game/game_test_support.h"

#include <gtest/gtest.h>

namespace {

// Spans are given in characters of the sentence (all two-byte here), start and count.
struct FittingCase {
    const char* name;
    TRule rule;
    const char* sentence;
    std::vector<std::pair<size_t, size_t>> chars;
};

void PrintTo(const FittingCase& c, std::ostream* os) {
    *os << c.name;
}

class FittingCharsTest : public testing::TestWithParam<FittingCase> {};

TEST_P(FittingCharsTest, MarksTheCharactersThatMadeTheSentenceFit) {
    const auto& c = GetParam();
    std::vector<TCharSpan> expected;
    for (const auto& [start, count] : c.chars) {
        expected.push_back({start * 2, count * 2});
    }
    EXPECT_EQ(FittingChars(G(c.sentence), c.rule), expected);
}

TRule Keyword(const char* k) {
    return TRule{true, G(k), ""};
}
TRule Theme(const char* t) {
    return TRule{false, "", G(t)};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FittingCharsTest,
    testing::Values(
        FittingCase{"keyword_once", Keyword("月"), "举头望明月", {{4, 1}}},
        FittingCase{"keyword_twice", Keyword("春"), "春来春去春无迹", {{0, 1}, {2, 1}, {4, 1}}},
        FittingCase{"two_char_keyword", Keyword("明月"), "举头望明月", {{3, 2}}},
        FittingCase{"keyword_absent", Keyword("花"), "床前明月光", {}},
        FittingCase{"empty_keyword", TRule{true, "", ""}, "床前明月光", {}},
        // 春 (B4 BA) straddles 来 (C0 B4) and 海 (BA A3): not a character of the line.
        FittingCase{"straddling_bytes", Keyword("春"), "春水来海上", {{0, 1}}},
        // The first word of the row that the line holds decides, as the rule tries them.
        FittingCase{"theme_first_word", Theme("月亮（月亮、思乡）"), "举头望明月", {{4, 1}}},
        FittingCase{"theme_later_word", Theme("春天（春天、花草）"), "花间一壶酒", {{0, 1}}},
        FittingCase{"theme_two_char_word", Theme("友情（友情、送别）"), "西出阳关无故人", {{5, 2}}},
        FittingCase{"theme_other_row_ignored", Theme("月亮（月亮、思乡）"), "低头思故乡", {}},
        FittingCase{"theme_none", Theme("无关"), "举头望明月", {}}));

TEST(FittingCharsIn, OffsetsIntoTheShownPoemAtEveryPlaceOfTheSentence) {
    const std::string text = G("床前明月光，\r\n疑是地上霜。\r\n床前明月光。");
    const auto spans = FittingCharsIn(text, G("床前明月光"), Keyword("月"));
    const size_t second = G("床前明月光，\r\n疑是地上霜。\r\n").size();
    EXPECT_EQ(spans, (std::vector<TCharSpan>{{6, 2}, {second + 6, 2}}));
    EXPECT_TRUE(FittingCharsIn(text, G("举头望明月"), Keyword("月")).empty());
    EXPECT_TRUE(FittingCharsIn(text, G("床前明月光"), Keyword("花")).empty());
}

} // namespace
