// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jet_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

TEST(EncodeJetText, PlainUcs2LittleEndian) {
    EXPECT_EQ(jet::EncodeJetText(u""), Bytes{});
    EXPECT_EQ(jet::EncodeJetText(u"A\u6708"), (Bytes{0x41, 0x00, 0x08, 0x67}));
    EXPECT_EQ(jet::EncodeJetText(u"\U0001F600"), (Bytes{0x3D, 0xD8, 0x00, 0xDE}));
}

TEST(EncodeJetText, LeadingByteOrderMarkSurvivesTheRoundTrip) {
    const std::u16string text = u"\uFEFF\u6708x";
    const Bytes bytes = jet::EncodeJetText(text);
    EXPECT_EQ(bytes, (Bytes{0xFF, 0xFE, 0x00, 0xFF, 0xFE, 0x08, 0x67, 0x78, 0x00}));
    EXPECT_EQ(jet::DecodeJetText(bytes), text);
    EXPECT_EQ(jet::DecodeJetText(jet::EncodeJetText(u"\uFEFF")), u"\uFEFF");
}

TEST(EncodeJetText, LeadingByteOrderMarkWithUnstorableCharacterThrows) {
    EXPECT_THROW(jet::EncodeJetText(u"\uFEFF\u4E00"), std::invalid_argument); // 一 is U+4E00
}

TEST(DecodeJetText, CompressedAndPlain) {
    // "abc" compressed, then switched to pairs for 月, then back for "d".
    EXPECT_EQ(jet::DecodeJetText(Bytes{0xFF, 0xFE, 'a', 'b', 'c', 0x00, 0x08, 0x67, 0x00, 'd'}),
              u"abc\u6708d");
    EXPECT_EQ(jet::DecodeJetText(Bytes{0x4F, 0x00, 0x6E, 0x00, 0x65}), u"On"); // odd byte dropped
}

} // namespace
