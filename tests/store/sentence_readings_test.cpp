// Readings in the store: which entries of a poem's readings text are kept, how they are
// numbered, and the index's look-up of them against a plain scan.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/lookups.h"
#include "store/poem_store.h"
#include "store/sentence_split.h"
#include "store/text_cp936.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

std::string G(const char* utf8) {
    return Utf8ToAnsi(utf8);
}

constexpr const char* kOuCheng = "云淡风轻近午天，望花随柳过前川。旁人不识予心乐，将谓偷闲学少年。";

TPoemRecord Poem(const char* title, const char* content, const std::string& readings) {
    TPoemRecord poem;
    poem.Title = G(title);
    poem.Content = G(content);
    poem.Readings = readings;
    int count = 0;
    SplitSentences(poem.Content, poem.Sentences, count);
    return poem;
}

// The readings an array kept, as "sentence number:reading" in UTF-8.
std::vector<std::string> Kept(const TPoemArray& poems) {
    std::vector<std::string> out;
    for (uint32_t r = 0; r < poems.ReadingCount(); ++r) {
        out.push_back(std::to_string(poems.ReadingSentence(r)) + ":" +
                      AnsiToUtf8(poems.ReadingText(r)));
    }
    return out;
}

TEST(SentenceReadingsTest, OnlyEntriesThatFitTheContractAreKept) {
    const std::string good = G("望花随柳过前川\t傍花随柳过前川");
    const struct {
        const char* name;
        std::string readings;
        std::vector<std::string> kept;
    } cases[] = {
        {"one character apart", good, {"1:傍花随柳过前川"}},
        {"two characters apart", G("旁人不识予心乐\t时人不识余心乐"), {"2:时人不识余心乐"}},
        {"CR LF, blanks and empty entries", "\n " + good + " \r\n\r\n", {"1:傍花随柳过前川"}},
        {"entries given out of order are kept in sentence order",
         G("旁人不识予心乐\t时人不识余心乐\n云淡风轻近午天\t云淡风轻傍午天"),
         {"0:云淡风轻傍午天", "2:时人不识余心乐"}},
        {"the same entry twice is kept once", good + "\n" + good, {"1:傍花随柳过前川"}},
        {"not a sentence of the poem", G("春眠不觉晓\t春眠不觉早"), {}},
        {"another length", G("望花随柳过前川\t傍花随柳过川"), {}},
        {"three characters apart", G("望花随柳过前川\t傍草随花过前川"), {}},
        {"no difference", G("望花随柳过前川\t望花随柳过前川"), {}},
        {"characters without a code page 936 form", G("望花随柳过前川\t望花随柳过前") + "??", {}},
        {"a mark that ends a clause", G("望花随柳过前川\t望花随柳过，川"), {}},
        {"no tab", G("望花随柳过前川 傍花随柳过前川"), {}},
        {"two tabs", good + "\t" + G("傍花"), {}},
        {"bad entries beside a good one",
         G("春眠不觉晓\t春眠不觉早\n") + good + G("\n望花随柳过前川\t傍草随花过前川"),
         {"1:傍花随柳过前川"}},
    };
    for (const auto& c : cases) {
        TPoemArray byRecord;
        byRecord.push_back(Poem("偶成", kOuCheng, c.readings));
        EXPECT_EQ(Kept(byRecord), c.kept) << c.name;
        // As the loader appends a row: the same entries.
        TPoemArray byRow;
        ASSERT_TRUE(byRow.AppendPoem(G("偶成"), "", "", G(kOuCheng), 0, c.readings));
        EXPECT_EQ(Kept(byRow), c.kept) << c.name;
        // The poem's own text and sentences are untouched.
        EXPECT_EQ(byRow[0].Content, G(kOuCheng)) << c.name;
        EXPECT_EQ(byRow[0].Sentences.size(), 4u) << c.name;
    }
}

TEST(SentenceReadingsTest, ReadingsLeadToTheFirstSentenceInStoreOrder) {
    TPoemStore store;
    store.Assign({
        Poem("静夜思", "床前明月光，疑是地上霜。", ""),
        Poem("偶成", kOuCheng, G("望花随柳过前川\t傍花随柳过前川")),
        Poem("春日偶成", kOuCheng, G("望花随柳过前川\t傍花随柳过前川")),
        // A line that is a sentence of one poem and a reading of another stays that sentence.
        Poem("甲", "床前明月照，疑是地上霜。", G("床前明月照\t床前明月光")),
    });
    const TPoemIndex& index = store.Index();
    EXPECT_EQ(index.ReadingCount(), 3u);
    EXPECT_EQ(index.FindReading(G("傍花随柳过前川")), std::optional<uint32_t>(3));
    EXPECT_EQ(index.FindReading(G("望花随柳过前川")), std::nullopt);

    const struct {
        const char* line;
        bool withReadings;
        int poem;
        const char* sentence;
        bool reading;
    } cases[] = {
        {"傍花随柳过前川", true, 1, "望花随柳过前川", true},
        {"傍花随柳过前川", false, -1, "", false},
        {"望花随柳过前川", true, 1, "望花随柳过前川", false},
        {"床前明月光", true, 0, "床前明月光", false},
        {"床前明月照", true, 3, "床前明月照", false},
        {"傍花随柳过前州", true, -1, "", false},
    };
    for (const auto& c : cases) {
        const std::string line = G(c.line);
        for (const TPoemIndex* by : {&index, static_cast<const TPoemIndex*>(nullptr)}) {
            const TFoundLine found =
                FindLine(line, store.Poems(), store.Count(), by, c.withReadings);
            EXPECT_EQ(found.Poem, c.poem) << c.line << (by ? " by the index" : " by a scan");
            EXPECT_EQ(AnsiToUtf8(found.Sentence), c.sentence) << c.line;
            EXPECT_EQ(found.Reading, c.reading) << c.line;
        }
    }
    // Fewer poems counted: the readings of the poems left out are not found.
    EXPECT_EQ(FindReadingSentence(G("傍花随柳过前川"), store.Poems(), 1), std::nullopt);
    EXPECT_EQ(FindReadingSentence(G("傍花随柳过前川"), store.Poems(), 2),
              std::optional<uint32_t>(3));
}

TEST(SentenceReadingsTest, IndexAgreesWithAScanOverRandomStores) {
    // Poems drawn from a small alphabet, so that readings often equal other poems' readings
    // and sentences.
    const std::vector<std::string> chars = {G("春"), G("花"), G("月"), G("夜"), G("江")};
    std::mt19937 random(31);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    for (int round = 0; round < 20; ++round) {
        TPoemArray poems;
        std::vector<std::string> lines;
        const size_t count = 1 + pick(30);
        for (size_t p = 0; p < count; ++p) {
            TPoemRecord poem;
            poem.Title = "t" + std::to_string(p);
            for (size_t s = 0; s < 1 + pick(3); ++s) {
                std::string sentence;
                for (int k = 0; k < 5; ++k) {
                    sentence += chars[pick(chars.size())];
                }
                std::string reading = sentence;
                reading.replace(2 * pick(5), 2, chars[pick(chars.size())]);
                poem.Content += sentence + G("，");
                poem.Readings += sentence + "\t" + reading + "\n";
                lines.push_back(sentence);
                lines.push_back(reading);
            }
            int n = 0;
            SplitSentences(poem.Content, poem.Sentences, n);
            poems.push_back(poem);
        }
        TPoemIndex index;
        const int covered = static_cast<int>(pick(count + 1));
        index.Build(poems, covered);
        for (const std::string& line : lines) {
            EXPECT_EQ(FindReadingSentence(line, poems, covered, &index),
                      FindReadingSentence(line, poems, covered))
                << AnsiToUtf8(line);
        }
    }
}

} // namespace
