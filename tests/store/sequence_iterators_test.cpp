// The store's sequences iterate as the standard library expects of their kinds, so that its
// algorithms and ranges work on them: the poems and a poem's sentences with random access,
// the packed sentence list and a posting list forwards.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/poem_array.h"
#include "store/poem_index.h"
#include "store/sentence_list.h"
#include "store/sentence_split.h"
#include "store/text_cp936.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

static_assert(std::random_access_iterator<TPoemArray::const_iterator>);
static_assert(std::random_access_iterator<TSentenceView::const_iterator>);
static_assert(std::forward_iterator<TSentenceList::const_iterator>);
static_assert(std::forward_iterator<TPostingList::const_iterator>);
static_assert(std::ranges::random_access_range<TPoemArray>);
static_assert(std::ranges::forward_range<TSentenceList>);

namespace {

TPoemRecord Poem(const char* title, const char* contentUtf8) {
    TPoemRecord poem;
    poem.Title = Utf8ToAnsi(title);
    poem.Content = Utf8ToAnsi(contentUtf8);
    int count = 0;
    SplitSentences(poem.Content, poem.Sentences, count);
    return poem;
}

std::vector<std::string> Utf8(const std::vector<std::string_view>& ansi) {
    std::vector<std::string> out;
    for (const std::string_view text : ansi) {
        out.push_back(AnsiToUtf8(text));
    }
    return out;
}

TEST(SequenceIterators, RandomAccessWalksJumpsAndMeasuresAsIndexing) {
    const TPoemArray poems{Poem("静夜思", "床前明月光，疑是地上霜。举头望明月，低头思故乡。"),
                           Poem("登鹳雀楼", "白日依山尽，黄河入海流。欲穷千里目，更上一层楼。"),
                           Poem("春晓", "春眠不觉晓，处处闻啼鸟。")};
    ASSERT_EQ(poems.size(), 3u);
    EXPECT_EQ(std::ranges::distance(poems), 3);
    auto last = std::prev(poems.end());
    EXPECT_EQ(AnsiToUtf8((*last).Title), "春晓");
    EXPECT_EQ(AnsiToUtf8(poems.begin()[1].Title), "登鹳雀楼");
    EXPECT_EQ(last - poems.begin(), 2);
    EXPECT_LT(poems.begin(), last);
    EXPECT_EQ(poems.begin() + 2, last);
    EXPECT_EQ(2 + poems.begin(), last);
    EXPECT_EQ(last - 2, poems.begin());

    const TSentenceView sentences = poems[1].Sentences;
    std::vector<std::string_view> backwards(std::make_reverse_iterator(sentences.end()),
                                            std::make_reverse_iterator(sentences.begin()));
    EXPECT_EQ(Utf8(backwards),
              (std::vector<std::string>{"更上一层楼", "欲穷千里目", "黄河入海流", "白日依山尽"}));
    EXPECT_EQ(sentences.end() - sentences.begin(), 4);
    EXPECT_EQ(AnsiToUtf8(sentences.begin()[3]), "更上一层楼");
    EXPECT_EQ(std::ranges::find(sentences, Utf8ToAnsi("黄河入海流")) - sentences.begin(), 1);
}

TEST(SequenceIterators, ForwardListsVisitEveryElementOnceInOrder) {
    const TSentenceList list{Utf8ToAnsi("床前明月光"), Utf8ToAnsi("海上明月共潮生"), ""};
    std::vector<std::string_view> seen(list.begin(), list.end());
    EXPECT_EQ(Utf8(seen), (std::vector<std::string>{"床前明月光", "海上明月共潮生", ""}));
    auto it = list.begin();
    const auto before = it++;
    EXPECT_EQ(before, list.begin());
    EXPECT_EQ(AnsiToUtf8(*it), "海上明月共潮生");

    // Sentence numbers run across the store: 0 and 1 in the first poem, 3 in the second.
    const TPoemArray poems{Poem("a", "床前明月光，疑是地上霜。"),
                           Poem("b", "白日依山尽，举头望明月。")};
    TPoemIndex index;
    index.Build(poems, static_cast<int32_t>(poems.size()));
    const TPostingList withMoon = index.SentencesWithChar(Utf8ToAnsi("月"));
    EXPECT_EQ(std::vector<uint32_t>(withMoon.begin(), withMoon.end()),
              (std::vector<uint32_t>{0, 3}));
    const TPostingList none = index.SentencesWithChar(Utf8ToAnsi("鹤"));
    EXPECT_EQ(none.begin(), none.end());
}

} // namespace
