// Texts of the poem panel: title caption, author line and the display lines.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/view_rules/poem_text.h"
#include "store/text_cp936.h"

#include <gtest/gtest.h>

namespace {

std::string A(const char* utf8) {
    return Utf8ToAnsi(utf8);
}

struct TLinesCase {
    const char* Name;
    std::string Content; // code page 936
    std::vector<std::string> Lines;
};

void PrintTo(const TLinesCase& c, std::ostream* os) {
    *os << c.Name;
}

class DisplayLines : public testing::TestWithParam<TLinesCase> {};

TEST_P(DisplayLines, CutAsShown) {
    EXPECT_EQ(CutDisplayLines(GetParam().Content), GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, DisplayLines,
    testing::Values(
        TLinesCase{"FullWidthMarks",
                   A("床前明月光，疑是地上霜。"),
                   {A("床前明月光，"), A("疑是地上霜。")}},
        TLinesCase{"AsciiComma", "a,b", {"a,", "b"}},
        TLinesCase{"EveryAsciiMark", "a!b.c:d;e?f", {"a!", "b.", "c:", "d;", "e?", "f"}},
        TLinesCase{"SpacesStayInTheLine", " a b ,", {" a b ,"}},
        TLinesCase{"CrLfStanzasWithoutMarks",
                   A("春眠不觉晓\r\n处处闻啼鸟\r\n\r\n夜来风雨声\r\n"),
                   {A("春眠不觉晓"), A("处处闻啼鸟"), A("夜来风雨声")}},
        TLinesCase{"MarkThenLineBreak",
                   A("白日依山尽，\r\n黄河入海流。\n"),
                   {A("白日依山尽，"), A("黄河入海流。")}},
        TLinesCase{"LoneCrAndLf", "a\rb\nc", {"a", "b", "c"}},
        TLinesCase{"TrailingLoneLeadByte", A("床前明月光") + "\xB4", {A("床前明月光")}},
        TLinesCase{"OnlyALoneLeadByte", "\xB4", {}},
        TLinesCase{"OtherTwoByteMarks",
                   A("甲、乙！丙？丁；戊：己…庚"),
                   {A("甲、"), A("乙！"), A("丙？"), A("丁；"), A("戊："), A("己…"), A("庚")}},
        TLinesCase{"TabIsKept", "a\tb", {"a\tb"}}, TLinesCase{"Empty", "", {}},
        TLinesCase{"OnlyLineBreaks", "\r\n\r\n", {}}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST(PoemDisplayText, JoinsLinesWithCrLfAndNothingAfterTheLast) {
    EXPECT_EQ(PoemDisplayText(A("床前明月光，疑是地上霜。")),
              A("床前明月光，") + "\r\n" + A("疑是地上霜。"));
    EXPECT_EQ(PoemDisplayText("a,b\r\n"), "a,\r\nb");
    EXPECT_EQ(PoemDisplayText("\r\n"), "");
}

TEST(PoemTitleCaption, InBookTitleMarks) {
    EXPECT_EQ(PoemTitleCaption(A("静夜思")), A("《静夜思》"));
}

TEST(PoemAuthorLine, DynastyInBracketsBeforeTheAuthor) {
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {A("李白"), A("唐"), A("【唐】李白")},
        {A("李白"), "", A("李白")},
        {A("李白"), "   ", A("【】李白")},
        {A("李白"), "\t " + A("唐") + " \r\n", A("【唐】李白")},
        {"", "", ""},
        {"", A("宋"), A("【宋】")},
    };
    for (const auto& [author, dynasty, expected] : cases) {
        EXPECT_EQ(PoemAuthorLine(author, dynasty), expected) << AnsiToUtf8(expected);
    }
}

} // namespace
