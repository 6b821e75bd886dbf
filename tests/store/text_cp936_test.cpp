// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/text_cp936.h"

#include <gtest/gtest.h>
#include <random>
#include <unicode/ucnv.h>

namespace {

// What ICU's converter makes of a text on its own, as the reference for the quick conversion.
std::string ConverterForm(std::u16string_view wide) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open("windows-936-2000", &status);
    ucnv_setSubstChars(conv, "?", 1, &status);
    std::string out(wide.size() * 2 + 2, '\0');
    const int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()),
                                      wide.data(), static_cast<int32_t>(wide.size()), &status);
    ucnv_close(conv);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    out.resize(static_cast<size_t>(n));
    return out;
}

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
    EXPECT_EQ(WideToAnsi(u"a\u0E01b"), "a?b"); // Thai
    EXPECT_EQ(WideToAnsi(u"\U0001F600"), "?"); // emoji, a surrogate pair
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

TEST(WideToAnsi, EveryCharacterAsTheConverterMakesIt) {
    std::string out;
    for (char32_t u = 0; u < 0x10000; ++u) {
        const std::u16string one(1, static_cast<char16_t>(u));
        WideToAnsi(one, out);
        ASSERT_EQ(out, ConverterForm(one)) << std::hex << static_cast<uint32_t>(u);
    }
    // Characters the converter drops rather than replaces, within a text.
    EXPECT_EQ(WideToAnsi(u"a\u200Bb\uFEFF\u00ADc"), "abc");
}

TEST(WideToAnsi, MixedTextsAsTheConverterMakesThem) {
    // Pieces that take every way through the conversion: ASCII, two-byte, one-byte euro,
    // no form, dropped, pairs and lone halves of surrogates.
    const std::u16string pieces[] = {u"a",          u"春眠",       u"\u20AC", u"\u0E01", u"\u200B",
                                     u"\U0001F600", u"\U00020000", u"\r\n",   u"\uE000", u"\uFFFF",
                                     {0xD800},      {0xDC00},      {0}};
    std::mt19937 random(936);
    std::string reused = "a longer text that was here before";
    for (int i = 0; i < 5000; ++i) {
        std::u16string text;
        const int count = static_cast<int>(random() % 12);
        for (int k = 0; k < count; ++k) {
            text += pieces[random() % std::size(pieces)];
        }
        const std::string expected = ConverterForm(text);
        ASSERT_EQ(WideToAnsi(text), expected) << i;
        WideToAnsi(text, reused);
        ASSERT_EQ(reused, expected) << i;
    }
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
