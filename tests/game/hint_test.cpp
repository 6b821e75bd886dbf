// The hint's choice of sentence, its masking and its three steps, without widgets.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game_texts.h"
#include "game/hint.h"
#include "tests/game/game_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(HintTest, MaskKeepsTheFirstCharacterAndTheRuleWord) {
    struct TCase {
        const char* Sentence;
        const char* Keep;
        const char* Masked;
    };
    const TCase cases[] = {
        {"床前明月光", "月", "床□□月□"},
        {"月落乌啼霜满天", "月", "月□□□□□□"},
        {"举头望明月", "明月", "举□□明月"},
        {"月下飞天镜", "天", "月□□天□"},
        {"明月何时照我还", "", "明□□□□□□"},
        {"月月年年", "月", "月月□□"},
        // Whole characters only: 春 (B4 BA) is not found across 来海 (C0 B4 BA A3).
        {"春来海上明", "春", "春□□□□"},
        {"归来海上明", "春", "归□□□□"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(AnsiToUtf8(MaskSentence(G(c.Sentence), G(c.Keep))), c.Masked) << c.Sentence;
    }
}

TEST(HintTest, MatchedWordIsTheKeywordOrTheThemeWordFound) {
    EXPECT_EQ(MatchedWord(G("床前明月光"), {true, G("月"), ""}), G("月"));
    EXPECT_EQ(MatchedWord(G("床前明月光"), {false, "", G("月亮（月亮、思乡）")}), G("月"));
    EXPECT_EQ(MatchedWord(G("春眠不觉晓"), {false, "", G("春天")}), G("春"));
    EXPECT_EQ(MatchedWord(G("低头思故乡"), {false, "", G("月亮（月亮、思乡）")}), "");
    EXPECT_EQ(MatchedWord(G("疑是地上霜"), {true, G("月"), ""}), "");
}

class HintStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        store = {
            MakePoem("月下独酌", "李白", "唐", "举杯邀明月，对影成三人。"),
            MakePoem("静夜思", "李白", "唐", "床前明月光，疑是地上霜。举头望明月，低头思故乡。"),
            MakePoem("枫桥夜泊", "张继", "唐", "月落乌啼霜满天，江枫渔火对愁眠。"),
        };
        store.SetFame(0, 10);
        store.SetFame(1, 90);
        store.SetFame(2, 90);
        poems.Assign(store, true);
    }
    TPoemArray store;
    TPoemStore poems;
    TUsedSentences used;
    const TRule rule{true, G("月"), ""};
};

TEST_F(HintStoreTest, BestKnownSentenceIsTheFamousPoemsFirstUnsaidOne) {
    const auto text = [&] {
        const auto id = BestKnownSentence(poems, rule, used);
        return id ? AnsiToUtf8(std::string(poems.Index().SentenceText(*id))) : std::string("-");
    };
    EXPECT_EQ(text(), "床前明月光"); // fame 90, earlier than 枫桥夜泊
    used.Add(G("床前明月光"));
    EXPECT_EQ(text(), "举头望明月");
    used.Add(G("举头望明月"));
    EXPECT_EQ(text(), "月落乌啼霜满天");
    used.Add(G("月落乌啼霜满天"));
    EXPECT_EQ(text(), "举杯邀明月");
    used.Add(G("举杯邀明月"));
    EXPECT_EQ(text(), "-");

    // A source without fame values: store order, whatever the records hold.
    poems.Assign(store, false);
    TUsedSentences none;
    const auto first = BestKnownSentence(poems, rule, none);
    ASSERT_TRUE(first);
    EXPECT_EQ(AnsiToUtf8(std::string(poems.Index().SentenceText(*first))), "举杯邀明月");
}

TEST_F(HintStoreTest, ThreeStepsThenTheSentenceIsGivenAway) {
    THint hint;
    EXPECT_EQ(AnsiToUtf8(HintText(hint.Next(poems, rule, used))), "提示：出自《静夜思》李白");
    EXPECT_FALSE(hint.GivenAway(G("床前明月光")));
    EXPECT_EQ(AnsiToUtf8(HintText(hint.Next(poems, rule, used))), "提示：床□□月□");
    EXPECT_FALSE(hint.GivenAway(G("床前明月光")));
    EXPECT_EQ(HintText(hint.Next(poems, rule, used)), HintWholeText(G("床前明月光")));
    EXPECT_TRUE(hint.GivenAway(G("床前明月光")));
    // Further presses repeat the last step and count no more.
    EXPECT_EQ(HintText(hint.Next(poems, rule, used)), HintWholeText(G("床前明月光")));
    EXPECT_EQ(hint.Used(), 3);

    // A new turn starts over, with the next best sentence once the first is said.
    used.Add(G("床前明月光"));
    hint.EndTurn();
    EXPECT_EQ(AnsiToUtf8(HintText(hint.Next(poems, rule, used))), "提示：出自《静夜思》李白");
    EXPECT_EQ(AnsiToUtf8(HintText(hint.Next(poems, rule, used))), "提示：举□□□月");
    EXPECT_EQ(hint.Used(), 5);
    // What was given away stays so for the game; a new game forgets it.
    EXPECT_TRUE(hint.GivenAway(G("床前明月光")));
    hint.Reset();
    EXPECT_FALSE(hint.GivenAway(G("床前明月光")));
    EXPECT_EQ(hint.Used(), 0);
    EXPECT_EQ(hint.Step(), 0);
}

TEST_F(HintStoreTest, ASentenceSaidMeanwhileIsReplacedAndNoneLeftIsSaid) {
    THint hint;
    hint.Next(poems, rule, used);
    used.Add(G("床前明月光")); // the hinted sentence was said by someone else
    EXPECT_EQ(AnsiToUtf8(HintText(hint.Next(poems, rule, used))), "提示：出自《静夜思》李白");
    EXPECT_EQ(AnsiToUtf8(HintText(hint.Next(poems, rule, used))), "提示：举□□□月");

    TUsedSentences all;
    for (const auto& poem : store) {
        for (const std::string_view sentence : poem.Sentences) {
            const std::string s(sentence);
            all.Add(s);
        }
    }
    THint none;
    EXPECT_EQ(HintText(none.Next(poems, rule, all)), HintNoneText());
    EXPECT_EQ(none.Used(), 0);
}

} // namespace
