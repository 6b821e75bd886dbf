// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/sentence_split.h"
#include "store/text_cp936.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::string G(const char* utf8) {
    return Utf8ToAnsi(utf8);
}

struct SplitCase {
    const char* name;
    std::string text; // code page 936
    std::vector<std::string> expected;
};

std::vector<SplitCase> SplitCases() {
    return {
        {"five", G("床前明月光，疑是地上霜。"), {G("床前明月光"), G("疑是地上霜")}},
        {"seven",
         G("朝辞白帝彩云间，千里江陵一日还。"),
         {G("朝辞白帝彩云间"), G("千里江陵一日还")}},
        {"ascii_marks", G("白日依山尽,黄河入海流."), {G("白日依山尽"), G("黄河入海流")}},
        {"space_inside", G("白日 依山尽"), {}},
        {"letters_vanish", G("春眠不觉晓a1，"), {G("春眠不觉晓")}},
        {"six_chars", G("两个黄鹂鸣翠，"), {}},
        {"ten_unpunctuated", G("床前明月光疑是地上霜"), {}},
        {"no_closing_mark", G("千山鸟飞绝，万径人踪灭"), {G("千山鸟飞绝"), G("万径人踪灭")}},
        {"crlf_lines", G("床前明月光\r\n疑是地上霜\r\n"), {G("床前明月光"), G("疑是地上霜")}},
        {"ideographic_space", G("床前明月光　，"), {}},
        {"em_dashes", G("床前明月光——，"), {G("床前明月光——")}},
        {"lone_last_byte", G("千山鸟飞绝") + "\xB0", {G("千山鸟飞绝")}},
        // The comma becomes the trail byte of 0xB0, so the clause runs on to 8 characters.
        {"lead_before_comma", G("千山鸟飞绝") + "\xB0," + G("万径"), {}},
        {"lead_before_comma_counts", G("千山鸟飞") + "\xB0," + G("，"), {G("千山鸟飞") + "\xB0,"}},
        {"empty", "", {}},
        {"punctuation_only", G("，。！？、"), {}},
        {"quotes_break", G("“床前明月光”"), {G("床前明月光")}},
        {"fullwidth_four_breaks", G("床前明月４光"), {}},
        {"fullwidth_three_counts", G("床前明月３"), {G("床前明月３")}},
        {"repeated_line", G("床前明月光，床前明月光。"), {G("床前明月光"), G("床前明月光")}},
    };
}

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitSentencesTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitSentencesTest, CutsFiveAndSevenCharacterClauses) {
    const SplitCase& c = GetParam();
    TStrArray sentences;
    int count = -1;
    SplitSentences(c.text, sentences, count);
    EXPECT_EQ(sentences, c.expected);
    EXPECT_EQ(count, static_cast<int>(c.expected.size()));

    // The record's packed list holds the same sentences.
    TSentenceList packed;
    count = -1;
    SplitSentences(c.text, packed, count);
    EXPECT_EQ(packed.ToStrings(), c.expected);
    EXPECT_EQ(count, static_cast<int>(c.expected.size()));
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitSentencesTest, testing::ValuesIn(SplitCases()),
                         [](const testing::TestParamInfo<SplitCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(SplitSentences, AppendsToTheGivenArray) {
    TStrArray sentences{"x"};
    int count = 0;
    SplitSentences(G("床前明月光，"), sentences, count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(sentences.size(), 2u);
    EXPECT_EQ(sentences[1], G("床前明月光"));
}

TEST(IsSentenceBreak, ExactlyTheFifteenPairs) {
    const std::set<std::pair<int, int>> breaks = {
        {0xA1, 0xA2}, {0xA1, 0xA3}, {0xA1, 0xA4}, {0xA1, 0xAD}, {0xA1, 0xB0},
        {0xA1, 0xB1}, {0xA3, 0xA1}, {0xA3, 0xA8}, {0xA3, 0xA9}, {0xA3, 0xAC},
        {0xA3, 0xB4}, {0xA3, 0xB5}, {0xA3, 0xBA}, {0xA3, 0xBB}, {0xA3, 0xBF},
    };
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            bool expected = breaks.count({lead, trail}) != 0;
            EXPECT_EQ(IsSentenceBreak(static_cast<unsigned char>(lead),
                                      static_cast<unsigned char>(trail)),
                      expected)
                << std::hex << lead << " " << trail;
        }
    }
}

TEST(IsSentenceBreak, NamedCases) {
    EXPECT_TRUE(IsSentenceBreak(0xA3, 0xB4));  // ４
    EXPECT_TRUE(IsSentenceBreak(0xA3, 0xB5));  // ５
    EXPECT_FALSE(IsSentenceBreak(0xA3, 0xB3)); // ３
    EXPECT_FALSE(IsSentenceBreak(0xA1, 0xA1)); // ideographic space
    EXPECT_FALSE(IsSentenceBreak(0xA1, 0xAA)); // em dash
}

} // namespace
