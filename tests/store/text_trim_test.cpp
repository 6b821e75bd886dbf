// The one trim: which bytes count as white space at the ends, and that the middle stays.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/text_trim.h"

#include <gtest/gtest.h>

namespace {

TEST(TextTrim, WhiteSpaceIsSpaceTabCrLfAtTheEndsOnly) {
    struct TCase {
        std::string_view In;
        std::string_view Out;
    };
    const TCase cases[] = {
        {"", ""},
        {" \t\r\n", ""},
        {" \t key = value \r\n", "key = value"},
        {"a  b", "a  b"},
        // Vertical tab, form feed and NUL are no white space of a settings line.
        {"\va\f", "\va\f"},
        {std::string_view("a\0", 2), std::string_view("a\0", 2)},
        // The ideographic space (A1 A1 in code page 936) is text.
        {"\xA1\xA1x\xA1\xA1 ", "\xA1\xA1x\xA1\xA1"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(TrimWhiteSpace(c.In), c.Out) << '"' << c.In << '"';
    }
}

TEST(TextTrim, TrimIfTakesTheCallersBlanks) {
    EXPECT_EQ(TrimIf("  a\t ", [](char c) { return c == ' '; }), "a\t");
    EXPECT_EQ(TrimIf("xxyxx", [](char c) { return c == 'x'; }), "y");
    static_assert(TrimWhiteSpace(" a ") == "a");
}

} // namespace
