#include "store/text_cp936.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

namespace {

TEST(WideToAnsi, EmptyGivesEmpty) {
    EXPECT_EQ(WideToAnsi(u""), "");
    EXPECT_EQ(AnsiToWide(""), u"");
}

TEST(WideToAnsi, KnownCharacters) {
    EXPECT_EQ(WideToAnsi(u"春"), "\xB4\xBA");
    EXPECT_EQ(WideToAnsi(u"来海"), "\xC0\xB4\xBA\xA3");
    EXPECT_EQ(WideToAnsi(u"abc"), "abc");
    EXPECT_EQ(WideToAnsi(u"\u00B7"), "\xA1\xA4"); // middle dot
    EXPECT_EQ(WideToAnsi(u"\u20AC"), "\x80");     // euro sign, as Windows maps it
}

TEST(WideToAnsi, CharacterOutsideTheCodePageBecomesQuestionMark) {
    EXPECT_EQ(WideToAnsi(u"a\u0E01b"), "a?b");     // Thai
    EXPECT_EQ(WideToAnsi(u"\U0001F600"), "?");      // emoji, a surrogate pair
    EXPECT_EQ(WideToAnsi(std::u16string{0x6625, 0xD800, u'x'}), "\xB4\xBA?x"); // lone surrogate
}

TEST(WideToAnsi, RoundTripsEveryTwoByteCharacterWithAUnicodeForm) {
    int checked = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) {
                continue;
            }
            std::string ansi{static_cast<char>(lead), static_cast<char>(trail)};
            std::u16string wide = AnsiToWide(ansi);
            if (wide.size() != 1 || wide[0] == 0xFFFD || wide[0] == 0x1A) {
                continue; // no Unicode form
            }
            ASSERT_EQ(WideToAnsi(wide), ansi) << std::hex << lead << " " << trail;
            ++checked;
        }
    }
    // GBK has 21,886 two-byte characters; user-defined areas map to private use and count too.
    EXPECT_GT(checked, 21000);
}

TEST(Utf8ToAnsi, MatchesWide) {
    EXPECT_EQ(Utf8ToAnsi("床前明月光"), WideToAnsi(u"床前明月光"));
    EXPECT_EQ(AnsiToUtf8(Utf8ToAnsi("静夜思")), "静夜思");
    EXPECT_EQ(Utf8ToAnsi("\xFF"), "?");
}

TEST(TrimBytes, RemovesSpacesAndControlsOnly) {
    EXPECT_EQ(TrimBytes(" \t\r\nabc \x01"), "abc");
    EXPECT_EQ(TrimBytes("   "), "");
    EXPECT_EQ(TrimBytes("\xA1\xA1x\xA1\xA1"), "\xA1\xA1x\xA1\xA1"); // ideographic space stays
}

} // namespace
