// The store's owner: the index always describes the poems it holds, and numbers outside the
// store are refused rather than read.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/poem_store.h"
#include "store/sentence_split.h"
#include "store/text_cp936.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TPoemRecord Poem(const char* title, const char* contentUtf8, int32_t fame = 0) {
    TPoemRecord poem;
    poem.Title = Utf8ToAnsi(title);
    poem.Content = Utf8ToAnsi(contentUtf8);
    poem.Fame = fame;
    int count = 0;
    SplitSentences(poem.Content, poem.Sentences, count);
    return poem;
}

TEST(PoemStoreTest, AssignReplacesThePoemsAndTheIndexTogether) {
    TPoemStore store;
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.Index().FindPoem(Utf8ToAnsi("床前明月光")), -1);

    store.Assign({Poem("a", "床前明月光，疑是地上霜。"), Poem("b", "白日依山尽，黄河入海流。")});
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(store.Poems().size(), 2u);
    EXPECT_TRUE(store.Index().Covers(store.Poems(), store.Count()));
    EXPECT_EQ(store.Index().FindPoem(Utf8ToAnsi("黄河入海流")), 1);
    EXPECT_FALSE(store.HasFame());

    store.Assign({Poem("c", "白日依山尽，千里江陵一日还。", 7)}, true);
    EXPECT_EQ(store.Count(), 1);
    EXPECT_TRUE(store.HasFame());
    EXPECT_EQ(store.Index().FindPoem(Utf8ToAnsi("床前明月光")), -1);
    EXPECT_EQ(store.Index().FindPoem(Utf8ToAnsi("千里江陵一日还")), 0);
    EXPECT_EQ(store.PoemOfSentence(1).Title, "c");

    store.Clear();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_TRUE(store.Poems().empty());
    EXPECT_FALSE(store.HasFame());
    EXPECT_EQ(store.Index().FindPoem(Utf8ToAnsi("白日依山尽")), -1);
}

TEST(PoemStoreTest, NumbersOutsideTheStoreAreRefused) {
    TPoemStore store;
    EXPECT_THROW(store.PoemOfSentence(0), std::out_of_range);
    EXPECT_THROW(store.Poem(0), std::out_of_range);

    store.Assign({Poem("a", "床前明月光，疑是地上霜。")});
    EXPECT_EQ(store.Poem(0).Title, "a");
    EXPECT_EQ(store.PoemOfSentence(1).Title, "a");
    EXPECT_EQ(store.Index().SentenceText(1), Utf8ToAnsi("疑是地上霜"));
    for (uint32_t id : {2u, 3u, 0xFFFFFFFFu}) {
        EXPECT_THROW(store.PoemOfSentence(id), std::out_of_range) << id;
        EXPECT_THROW(store.Index().SentenceText(id), std::out_of_range) << id;
        EXPECT_THROW(store.Index().PoemOf(id), std::out_of_range) << id;
        EXPECT_THROW(store.Index().SentenceIndexOf(id), std::out_of_range) << id;
    }
    EXPECT_THROW(store.Poem(-1), std::out_of_range);
    EXPECT_THROW(store.Poem(1), std::out_of_range);
}

} // namespace
