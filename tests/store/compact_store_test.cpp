// The packed store against plain arrays of strings: random poem texts are cut both ways, and
// every sentence number, every look-up and every poem found must agree with a scan over the
// plain arrays.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/lookups.h"
#include "store/poem_store.h"
#include "store/sentence_split.h"
#include "store/text_cp936.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// A random text of Chinese characters from a small alphabet (so that lines repeat across
// poems), sentence marks, one-byte marks and letters that vanish.
std::string RandomText(std::mt19937& rng) {
    static const std::vector<std::string> pieces = {Utf8ToAnsi("月"), Utf8ToAnsi("花"),
                                                    Utf8ToAnsi("春"), Utf8ToAnsi("风"),
                                                    Utf8ToAnsi("山"), Utf8ToAnsi("水"),
                                                    Utf8ToAnsi("人"), Utf8ToAnsi("，"),
                                                    Utf8ToAnsi("。"), ",",
                                                    "\r\n",           "a",
                                                    Utf8ToAnsi("　"), Utf8ToAnsi("？")};
    std::string text;
    const int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) {
        // Mostly characters, so that clauses of five and seven come up often.
        const size_t k = rng() % 3 != 0 ? rng() % 7 : rng() % pieces.size();
        text += pieces[k];
    }
    return text;
}

TEST(CompactStoreTest, AgreesWithPlainArraysOnRandomStores) {
    std::mt19937 rng(1214);
    for (int round = 0; round < 60; ++round) {
        TPoemArray poems;
        std::vector<TStrArray> plain;
        const int count = 1 + static_cast<int>(rng() % 80);
        for (int i = 0; i < count; ++i) {
            TPoemRecord poem;
            poem.Title = "T" + std::to_string(i);
            poem.Author = "A" + std::to_string(i % 4);
            poem.Dynasty = i % 3 == 0 ? "" : "D";
            poem.Content = RandomText(rng);
            int packedCount = 0;
            SplitSentences(poem.Content, poem.Sentences, packedCount);
            TStrArray sentences;
            int plainCount = 0;
            SplitSentences(poem.Content, sentences, plainCount);
            ASSERT_EQ(packedCount, plainCount);
            poems.push_back(std::move(poem));
            plain.push_back(std::move(sentences));
        }
        TPoemStore store;
        store.Assign(std::move(poems));
        const TPoemArray& stored = store.Poems();
        const TPoemIndex& index = store.Index();

        // Sentence numbers run through the plain arrays in store order.
        uint32_t id = 0;
        for (size_t p = 0; p < plain.size(); ++p) {
            ASSERT_EQ(stored[p].Sentences.size(), plain[p].size());
            for (size_t j = 0; j < plain[p].size(); ++j, ++id) {
                ASSERT_EQ(stored[p].Sentences[j], plain[p][j]);
                ASSERT_EQ(index.SentenceText(id), plain[p][j]);
                ASSERT_EQ(index.PoemOf(id), static_cast<int>(p));
                ASSERT_EQ(index.SentenceIndexOf(id), static_cast<int>(j));
                ASSERT_EQ(store.PoemOfSentence(id).Title, stored[p].Title);
            }
        }
        ASSERT_EQ(index.SentenceCount(), id);

        // Every sentence, and texts that are none, is found in the first plain poem holding it.
        std::vector<std::string> probes = {"", Utf8ToAnsi("月月月月月月"),
                                           Utf8ToAnsi("月月月月月，")};
        for (const auto& sentences : plain) {
            probes.insert(probes.end(), sentences.begin(), sentences.end());
        }
        for (const std::string& s : probes) {
            int first = -1;
            for (size_t p = 0; p < plain.size() && first < 0; ++p) {
                for (const std::string& t : plain[p]) {
                    if (t == s) {
                        first = static_cast<int>(p);
                        break;
                    }
                }
            }
            const int n = store.Count();
            ASSERT_EQ(FindPoemIndex(s, stored, n, &index), first) << AnsiToUtf8(s);
            ASSERT_EQ(ScanForPoem(s, stored, n), first) << AnsiToUtf8(s);
            const std::string title(first < 0 ? "" : stored[static_cast<size_t>(first)].Title);
            ASSERT_EQ(FindPoemTitle(s, stored, n, &index), title);
            ASSERT_EQ(PoemReference(s, stored, n, &index),
                      first < 0 ? "" : ReferenceOf(stored[static_cast<size_t>(first)]));
        }
    }
}

// The loader's way in: poems cut while they are appended must read back exactly as cut by
// SplitSentences, sentences with dropped letters inside them included, and a text without a
// sentence must leave nothing behind.
TEST(CompactStoreTest, AppendPoemStoresWhatSplitSentencesCuts) {
    std::mt19937 rng(315);
    TPoemArray poems;
    std::vector<TPoemRecord> expected;
    for (int i = 0; i < 400; ++i) {
        const std::string title = "T" + std::to_string(i);
        const std::string author = i % 5 == 0 ? "" : "A";
        const std::string content = RandomText(rng);
        const int32_t fame = i % 7;
        TStrArray sentences;
        int count = 0;
        SplitSentences(content, sentences, count);
        const size_t before = poems.size();
        ASSERT_EQ(poems.AppendPoem(title, author, "D", content, fame), count > 0);
        if (count == 0) {
            ASSERT_EQ(poems.size(), before);
            continue;
        }
        TPoemRecord record{title, author, "D", content, {}, fame};
        for (const std::string& s : sentences) {
            record.Sentences.push_back(s);
        }
        expected.push_back(std::move(record));
    }
    ASSERT_EQ(poems.size(), expected.size());
    uint32_t id = 0;
    for (size_t p = 0; p < expected.size(); ++p) {
        const TStoredPoem poem = poems[p];
        EXPECT_EQ(poem.Title, expected[p].Title);
        EXPECT_EQ(poem.Author, expected[p].Author);
        EXPECT_EQ(poem.Dynasty, "D");
        EXPECT_EQ(poem.Content, expected[p].Content);
        EXPECT_EQ(poem.Fame, expected[p].Fame);
        ASSERT_EQ(poem.Sentences.ToStrings(), expected[p].Sentences.ToStrings());
        ASSERT_EQ(poems.FirstSentence(p), id);
        for (std::string_view s : poem.Sentences) {
            ASSERT_EQ(poems.SentenceText(id), s);
            ASSERT_EQ(poems.PoemOfSentence(id), p);
            ++id;
        }
    }
    ASSERT_EQ(poems.SentenceCount(), id);

    // Copies, and giving back capacity, keep every poem as it was.
    TPoemArray copy = poems;
    copy.shrink_to_fit();
    const TPoemArray rebuilt(poems.begin(), poems.end());
    for (size_t p = 0; p < expected.size(); ++p) {
        EXPECT_EQ(copy[p].Content, expected[p].Content);
        EXPECT_EQ(copy[p].Sentences.ToStrings(), expected[p].Sentences.ToStrings());
        EXPECT_EQ(rebuilt[p].Title, expected[p].Title);
        EXPECT_EQ(rebuilt[p].Sentences.ToStrings(), expected[p].Sentences.ToStrings());
    }
}

} // namespace
