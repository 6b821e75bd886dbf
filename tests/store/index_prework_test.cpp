// The index built from parts worked out on the side thread, while poems were still being
// stored, against the index built from the finished store alone: every look-up must agree.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/index_prework.h"
#include "store/poem_index.h"
#include "store/sentence_key.h"
#include "store/text_cp936.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>

namespace {

// Enough poems for several hand-overs, texts from a small alphabet (so that sentences repeat)
// with letters in both cases (so that keys fold).
TPoemArray RandomPoems(int count) {
    static const std::vector<std::string> chars = {Utf8ToAnsi("月"),
                                                   Utf8ToAnsi("花"),
                                                   Utf8ToAnsi("春"),
                                                   Utf8ToAnsi("风"),
                                                   Utf8ToAnsi("山"),
                                                   Utf8ToAnsi("水"),
                                                   Utf8ToAnsi("人"),
                                                   Utf8ToAnsi("Ａ"),
                                                   Utf8ToAnsi("ａ"),
                                                   "B",
                                                   "b"};
    std::mt19937 rng(1214);
    TPoemArray poems;
    for (int i = 0; i < count; ++i) {
        std::string content;
        const int lines = 1 + static_cast<int>(rng() % 12);
        for (int l = 0; l < lines; ++l) {
            const int n = rng() % 2 == 0 ? 5 : 7;
            for (int c = 0; c < n; ++c) {
                content += chars[rng() % chars.size()];
            }
            content += Utf8ToAnsi(l % 2 == 0 ? "，" : "。");
        }
        poems.AppendPoem("T" + std::to_string(i), "A", "D", content, 0);
    }
    return poems;
}

// Every look-up the game makes, on both indexes.
void ExpectSameIndex(const TPoemIndex& worked, const TPoemIndex& plain, const TPoemArray& poems) {
    ASSERT_EQ(worked.SentenceCount(), plain.SentenceCount());
    std::set<std::string> chars;
    for (uint32_t id = 0; id < plain.SentenceCount(); ++id) {
        const std::string_view text = poems.SentenceText(id);
        ASSERT_EQ(worked.FindPoem(text), plain.FindPoem(text)) << id;
        const std::string key = SentenceKey(text);
        ASSERT_EQ(worked.SentencesWithKey(key), plain.SentencesWithKey(key)) << id;
        for (size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos)) {
            chars.insert(std::string(text.substr(pos, CharLengthAt(text, pos))));
        }
    }
    for (const std::string& ch : chars) {
        const TPostingList a = worked.SentencesWithChar(ch);
        const TPostingList b = plain.SentencesWithChar(ch);
        const std::vector<uint32_t> ids(a.begin(), a.end());
        EXPECT_EQ(ids, std::vector<uint32_t>(b.begin(), b.end()));
        // And what a scan of the sentences finds.
        std::vector<uint32_t> scanned;
        for (uint32_t id = 0; id < plain.SentenceCount(); ++id) {
            const std::string_view text = poems.SentenceText(id);
            for (size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos)) {
                if (text.substr(pos, CharLengthAt(text, pos)) == ch) {
                    scanned.push_back(id);
                    break;
                }
            }
        }
        EXPECT_EQ(ids, scanned) << ch;
    }
    EXPECT_EQ(worked.KeyTableBytes(), plain.KeyTableBytes());
    EXPECT_EQ(worked.PostingBytes(), plain.PostingBytes());
}

TEST(IndexPreworkTest, PartsWorkedOutWhileStoringGiveTheSameIndex) {
    const TPoemArray all = RandomPoems(22000);
    // Several hand-overs, and enough sentences for the lists to be written by two threads.
    ASSERT_GT(all.SentenceCount(), 60000u);
    // The store as a load fills it, poem by poem, fed after each one.
    TPoemArray poems;
    TIndexPrework prework;
    for (const TStoredPoem& poem : all) {
        poems.push_back(poem);
        prework.Feed(poems);
    }
    TIndexParts parts;
    ASSERT_TRUE(prework.Finish(poems, parts));
    EXPECT_EQ(parts.Sentences, poems.SentenceCount());

    TPoemIndex worked;
    worked.Build(poems, static_cast<int>(poems.size()), &parts);
    TPoemIndex plain;
    plain.Build(poems, static_cast<int>(poems.size()));
    ExpectSameIndex(worked, plain, poems);
}

TEST(IndexPreworkTest, PartsForOtherSentencesAreNotUsed) {
    TPoemArray poems = RandomPoems(300);
    TIndexParts parts;
    {
        TIndexPrework prework;
        ASSERT_TRUE(prework.Finish(poems, parts));
    }
    // The index covers fewer poems than the parts were worked out for.
    const int fewer = static_cast<int>(poems.size()) - 10;
    TPoemIndex worked;
    worked.Build(poems, fewer, &parts);
    TPoemIndex plain;
    plain.Build(poems, fewer);
    ExpectSameIndex(worked, plain, poems);
}

TEST(IndexPreworkTest, StopsWithoutFinishing) {
    const TPoemArray all = RandomPoems(4000);
    TPoemArray poems;
    auto prework = std::make_unique<TIndexPrework>();
    for (const TStoredPoem& poem : all) {
        poems.push_back(poem);
        prework->Feed(poems);
    }
    prework.reset(); // a load that failed: the thread ends, nothing waits

    // The thread worked on copies: the store is as it was filled, and a new load's side
    // thread over the same store gives parts for all of it and the same index.
    ASSERT_EQ(poems.SentenceCount(), all.SentenceCount());
    for (uint32_t id = 0; id < all.SentenceCount(); ++id) {
        ASSERT_EQ(poems.SentenceText(id), all.SentenceText(id)) << id;
    }
    TIndexPrework again;
    again.Feed(poems);
    TIndexParts parts;
    ASSERT_TRUE(again.Finish(poems, parts));
    EXPECT_EQ(parts.Sentences, poems.SentenceCount());
    TPoemIndex worked;
    worked.Build(poems, static_cast<int>(poems.size()), &parts);
    TPoemIndex plain;
    plain.Build(poems, static_cast<int>(poems.size()));
    ExpectSameIndex(worked, plain, poems);
}

TEST(IndexPreworkTest, AnEmptyStoreGivesEmptyParts) {
    TPoemArray poems;
    TIndexPrework prework;
    TIndexParts parts;
    ASSERT_TRUE(prework.Finish(poems, parts));
    TPoemIndex index;
    index.Build(poems, 0, &parts);
    EXPECT_EQ(index.SentenceCount(), 0u);
    EXPECT_EQ(index.FindPoem("x"), -1);
}

} // namespace
