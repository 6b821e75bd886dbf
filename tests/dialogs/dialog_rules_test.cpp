// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view_rules/keyword_limit.h"
#include "app/view_rules/radio_group_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct LayoutCase {
    const char* name;
    int width, height, count, columns, textHeight;
    std::vector<std::pair<int, int>> leftTops;
    int itemWidth, itemHeight;
};

class RadioGroupLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(RadioGroupLayout, SpreadsItemsEvenlyBelowTheCaption) {
    const LayoutCase& c = GetParam();
    const auto rects = RadioGroupItemRects(c.width, c.height, c.count, c.columns, c.textHeight);
    ASSERT_EQ(rects.size(), c.leftTops.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].Left, c.leftTops[i].first) << i;
        EXPECT_EQ(rects[i].Top, c.leftTops[i].second) << i;
        EXPECT_EQ(rects[i].Width, c.itemWidth) << i;
        EXPECT_EQ(rects[i].Height, c.itemHeight) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Groups, RadioGroupLayout,
    testing::Values(
        // 150 - 13 - 5 = 132 shared by five: 26 each, the 2 left over split above.
        LayoutCase{"SourceGroup",
                   280,
                   150,
                   5,
                   1,
                   13,
                   {{8, 15}, {8, 41}, {8, 67}, {8, 93}, {8, 119}},
                   270,
                   26},
        LayoutCase{"ModeGroup", 280, 120, 2, 1, 13, {{8, 14}, {8, 65}}, 270, 51},
        LayoutCase{"TallerFont",
                   280,
                   150,
                   5,
                   1,
                   17,
                   {{8, 19}, {8, 44}, {8, 69}, {8, 94}, {8, 119}},
                   270,
                   25},
        LayoutCase{"TwoColumns",
                   210,
                   100,
                   5,
                   2,
                   13,
                   {{8, 14}, {8, 41}, {8, 68}, {108, 14}, {108, 41}},
                   100,
                   27},
        LayoutCase{"NoItems", 280, 150, 0, 1, 13, {}, 0, 0}),
    [](const testing::TestParamInfo<LayoutCase>& p) { return p.param.name; });

struct EditCase {
    const char* name;
    std::u16string before, after;
    std::optional<std::u16string> kept; // nullopt: refused
};

class KeywordLimit : public testing::TestWithParam<EditCase> {};

TEST_P(KeywordLimit, KeepsAtMostTwoBytesOfCodePage936) {
    const EditCase& c = GetParam();
    const auto result = LimitAnsiEdit(c.before, c.after, kKeywordMaxBytes);
    if (!c.kept) {
        EXPECT_FALSE(result.has_value());
        return;
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Text == *c.kept);
    EXPECT_LE(AnsiByteCount(result->Text), kKeywordMaxBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, KeywordLimit,
    testing::Values(EditCase{"ChineseCharacter", u"", u"春", u"春"},
                    EditCase{"TwoLetters", u"a", u"ab", u"ab"},
                    EditCase{"ThirdLetterRefused", u"ab", u"abc", std::nullopt},
                    EditCase{"LetterAfterChineseRefused", u"春", u"春a", std::nullopt},
                    EditCase{"ChineseAfterLetterRefused", u"a", u"a春", std::nullopt},
                    EditCase{"ChineseBeforeLetterRefused", u"b", u"春b", std::nullopt},
                    EditCase{"LetterBeforeLetter", u"b", u"ab", u"ab"},
                    EditCase{"PastedWordKeepsFirstCharacter", u"", u"春天", u"春"},
                    EditCase{"PastedLettersKeepWhatFits", u"", u"abc", u"ab"},
                    EditCase{"PasteAfterALetter", u"a", u"abc", u"ab"},
                    EditCase{"PasteReplacingTheSelection", u"ab", u"月", u"月"},
                    EditCase{"Deleting", u"ab", u"a", u"a"},
                    EditCase{"NoCodePageFormRefused", u"", u"\U0001F600", std::nullopt},
                    EditCase{"PasteStopsAtNoCodePageForm", u"", u"a\U0001F600b", u"a"}),
    [](const testing::TestParamInfo<EditCase>& p) { return p.param.name; });

TEST(KeywordLimit, CursorFollowsWhatWasKept) {
    const auto result = LimitAnsiEdit(u"", u"春天", kKeywordMaxBytes);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Cursor, 1u);
    EXPECT_EQ(AnsiByteCount(u"春"), 2u);
    EXPECT_EQ(AnsiByteCount(u"ab"), 2u);
}

} // namespace
