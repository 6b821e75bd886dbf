// The packed sentence list against a plain array of strings: the same sentences, read by
// number, by iteration and at either end, over random lists of mixed lengths.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/sentence_list.h"
#include "store/sentence_split.h"
#include "store/text_cp936.h"

#include <gtest/gtest.h>
#include <random>

namespace {

void ExpectSame(const TSentenceList& packed, const std::vector<std::string>& plain) {
    ASSERT_EQ(packed.size(), plain.size());
    EXPECT_EQ(packed.empty(), plain.empty());
    for (size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(packed[i], plain[i]) << i;
    }
    EXPECT_EQ(packed.ToStrings(), plain);
    EXPECT_TRUE(packed == plain);
    if (!plain.empty()) {
        EXPECT_EQ(packed.front(), plain.front());
        EXPECT_EQ(packed.back(), plain.back());
    }
}

TEST(SentenceListTest, AgreesWithAPlainArrayOnRandomLists) {
    std::mt19937 rng(20261214);
    // Real lengths (10 and 14 bytes) and odd ones, empty included: a list may hold any.
    const size_t lengths[] = {10, 14, 10, 14, 0, 1, 13, 254};
    for (int round = 0; round < 300; ++round) {
        const bool uniform = round % 3 == 0;
        const size_t n = rng() % 40;
        std::vector<std::string> plain;
        TSentenceList packed;
        for (size_t i = 0; i < n; ++i) {
            const size_t len = uniform ? 10 : lengths[rng() % std::size(lengths)];
            std::string s(len, '\0');
            for (char& c : s) {
                c = static_cast<char>(rng() % 256);
            }
            plain.push_back(s);
            packed.push_back(s);
        }
        ExpectSame(packed, plain);

        // Appending one list to another, and copies, keep every sentence.
        TSentenceList more{plain.empty() ? std::string_view() : std::string_view(plain[0])};
        TSentenceList joined = packed;
        joined.append(more);
        std::vector<std::string> plainJoined = plain;
        plainJoined.push_back(plain.empty() ? std::string() : plain[0]);
        ExpectSame(joined, plainJoined);
        EXPECT_TRUE(TSentenceList(packed) == packed);
    }
}

TEST(SentenceListTest, ClearAssignAndLimits) {
    TSentenceList list;
    list.assign(3, Utf8ToAnsi("床前明月光"));
    ExpectSame(list, std::vector<std::string>(3, Utf8ToAnsi("床前明月光")));
    list.push_back(Utf8ToAnsi("千里江陵一日还"));
    EXPECT_EQ(list[3], Utf8ToAnsi("千里江陵一日还"));
    EXPECT_EQ(list[2], Utf8ToAnsi("床前明月光"));
    list.clear();
    ExpectSame(list, {});
    list.push_back(Utf8ToAnsi("千里江陵一日还"));
    ExpectSame(list, {Utf8ToAnsi("千里江陵一日还")});
    EXPECT_THROW(list.push_back(std::string(300, 'x')), std::length_error);
    ExpectSame(list, {Utf8ToAnsi("千里江陵一日还")});
}

// Splitting appends to what the list holds, as into an array.
TEST(SentenceListTest, SplittingAppends) {
    TSentenceList list{"x"};
    int count = 0;
    SplitSentences(Utf8ToAnsi("床前明月光，千里江陵一日还。"), list, count);
    EXPECT_EQ(count, 2);
    ExpectSame(list, {"x", Utf8ToAnsi("床前明月光"), Utf8ToAnsi("千里江陵一日还")});
}

} // namespace
