// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/sentence_tests.h"
#include "tests/game/game_test_support.h"

#include <gtest/gtest.h>

namespace {

struct KeywordCase {
    const char* name;
    std::string sentence;
    std::string keyword;
    bool expected;
};

void PrintTo(const KeywordCase& c, std::ostream* os) {
    *os << c.name;
}

class KeywordTest : public testing::TestWithParam<KeywordCase> {};

TEST_P(KeywordTest, MatchesWholeCharactersOnly) {
    const auto& c = GetParam();
    EXPECT_EQ(ContainsKeyword(c.sentence, c.keyword), c.expected);
}

// 0x81 0x61 is a character whose trail byte is the letter a.
const std::string kTrailA = "\x81\x61";

INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordTest,
    testing::Values(
        KeywordCase{"found", G("床前明月光"), G("月"), true},
        KeywordCase{"absent", G("疑是地上霜"), G("月"), false},
        KeywordCase{"first_char", G("月落乌啼霜满天"), G("月"), true},
        KeywordCase{"last_char", G("举头望明月"), G("月"), true},
        KeywordCase{"two_chars", G("举头望明月"), G("明月"), true},
        KeywordCase{"two_chars_apart", G("明朝望月"), G("明月"), false},
        KeywordCase{"empty_keyword", G("床前明月光"), "", false},
        KeywordCase{"empty_sentence", "", G("月"), false},
        KeywordCase{"keyword_longer", G("月"), G("明月"), false},
        // 来 (C0 B4) followed by 海 (BA A3) holds the bytes of 春 (B4 BA) across the two.
        KeywordCase{"straddling_bytes", G("奔流到海不复回来海"), G("春"), false},
        KeywordCase{"straddle_then_real", G("来海春"), G("春"), true},
        KeywordCase{"latin_in_trail_byte", G("床前") + kTrailA + G("月光"), "a", false},
        KeywordCase{"latin_as_character", G("春眠") + "a" + G("晓"), "a", true},
        KeywordCase{"trail_a_itself", G("床前") + kTrailA + G("月光"), kTrailA, true},
        KeywordCase{"whole_sentence", G("床前明月光"), G("床前明月光"), true}),
    [](const auto& p) { return std::string(p.param.name); });

struct ThemeCase {
    const char* name;
    std::string theme;
    std::string sentence;
    bool expected;
};

void PrintTo(const ThemeCase& c, std::ostream* os) {
    *os << c.name;
}

class ThemeTest : public testing::TestWithParam<ThemeCase> {};

TEST_P(ThemeTest, OneWordOfTheSelectedRowSuffices) {
    const auto& c = GetParam();
    EXPECT_EQ(MatchesTheme(c.sentence, c.theme), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThemeTest,
    testing::Values(
        ThemeCase{"moon_passes", G("月亮（月亮、思乡）"), G("举头望明月"), true},
        ThemeCase{"moon_other_row_word", G("月亮（月亮、思乡）"), G("低头思故乡"), false},
        ThemeCase{"friend_two_char_word", G("友情（友情、送别）"), G("西出阳关无故人"), true},
        ThemeCase{"wine_passes", G("酒（酒、饮酒）"), G("葡萄美酒夜光杯"), true},
        ThemeCase{"wine_fails", G("酒（酒、饮酒）"), G("停车坐爱枫林晚"), false},
        ThemeCase{"earlier_row_wins", G("爱情与酒"), G("葡萄美酒夜光杯"), true},
        ThemeCase{"earlier_row_excludes_later", G("爱情与酒"), G("停车坐爱枫林晚"), false},
        ThemeCase{"key_alone", G("春天"), G("春眠不觉晓"), true},
        ThemeCase{"spring_unrelated", G("春天（春天、花草）"), G("床前明月光"), false},
        ThemeCase{"no_key", G("冬天"), G("床前明月光"), false},
        ThemeCase{"empty_theme", "", G("床前明月光"), false},
        // 来海 holds the bytes of 春 but no 春, so the spring row has nothing to find.
        ThemeCase{"straddle_no_match", G("春天"), G("奔流到海不复回来海"), false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ThemeRowTest, FirstKeyFoundInTheThemeSelectsTheRow) {
    EXPECT_EQ(SelectThemeRow(G("月亮（月亮、思乡）")), 0);
    EXPECT_EQ(SelectThemeRow(G("爱情（爱情、相思）")), 7);
    EXPECT_EQ(SelectThemeRow(G("爱情与酒")), 6);
    EXPECT_EQ(SelectThemeRow(G("边塞（边塞、征战）")), 3);
    EXPECT_EQ(SelectThemeRow(""), -1);
    // The key must begin on a character: 来 followed by 天 does not hold 春天... nor anything.
    EXPECT_EQ(SelectThemeRow(G("来天")), -1);
}

} // namespace
