// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/traditional_input.h"
#include "game/used_sentences.h"
#include "tests/game/game_test_support.h"

#include <gtest/gtest.h>

namespace {

// The form of a typed line that goes to the checks, over a small store.
class TraditionalInputTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(TraditionalConversionAvailable()) << "OpenCC's t2s tables are missing";
        poems = {
            MakePoem("静夜思", "李白", "唐", "床前明月光，疑是地上霜。举头望明月，低头思故乡。"),
            MakePoem("春晓", "孟浩然", "唐", "春眠不觉晓，处处闻啼鸟。"),
            MakePoem("登岳阳楼", "杜甫", "唐", "吴楚东南坼，乾坤日夜浮。"),
            MakePoem("隋宫", "李商隐", "唐", "於今腐草无萤火，终古垂杨有暮鸦。"),
        };
        index.Build(poems, static_cast<int>(poems.size()));
    }

    // What the window does with a typed line (UTF-8 here, as a QString gives it).
    std::string FormOf(const char* typedUtf8, const TRule& rule) {
        const std::string typed = G(typedUtf8);
        const std::string simplified = Utf8ToAnsi(SimplifiedUtf8(typedUtf8));
        return PreferredAnswerForm(typed, simplified, [&](const std::string& form) {
            return CheckAnswerRules(form, rule, &used, poems, static_cast<int>(poems.size()),
                                    &index);
        });
    }

    TPoemArray poems;
    TPoemIndex index;
    TUsedSentences used;
};

TEST(SimplifiedText, ConvertsTraditionalAndLeavesSimplifiedAlone) {
    const struct {
        const char* typed;
        const char* simplified;
    } cases[] = {
        {"牀前明月光", "床前明月光"},
        {"舉頭望明月", "举头望明月"},
        {"春眠不覺曉", "春眠不觉晓"},
        {"举頭望明月", "举头望明月"}, // mixed
        {"举头望明月", "举头望明月"},
        {"風", "风"},
        {"乾坤日夜浮", "乾坤日夜浮"}, // the tables know 乾坤
        {"ab", "ab"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SimplifiedUtf8(c.typed), c.simplified) << c.typed;
        EXPECT_EQ(SimplifiedAnsi(G(c.typed)), G(c.simplified)) << c.typed;
    }
}

TEST_F(TraditionalInputTest, ChecksTheSimplifiedFormOnlyWhereTheTypedOneWouldNotDo) {
    const TRule moon{true, G("月"), ""};
    const struct {
        const char* typed;
        TRule rule;
        const char* checked;
    } cases[] = {
        {"牀前明月光", moon, "床前明月光"},
        {"舉頭望明月", moon, "举头望明月"},
        {"举頭望明月", moon, "举头望明月"},
        {"春眠不覺曉", TRule{true, G("春"), ""}, "春眠不觉晓"},
        {"春眠不覺曉", TRule{false, "", G("春天（春天、花草）")}, "春眠不觉晓"},
        {"举头望明月", moon, "举头望明月"},
        // The tables turn 於 into 于; the store holds the line with 於, as typed.
        {"於今腐草无萤火", TRule{true, G("今"), ""}, "於今腐草无萤火"},
        // Neither form does: the refusal is the one of the line as typed.
        {"舉頭望明日", moon, "舉頭望明日"},
        {"床前明月光光", moon, "床前明月光光"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormOf(c.typed, c.rule), G(c.checked)) << c.typed;
    }
}

TEST_F(TraditionalInputTest, ALineSaidBeforeIsToldSoInEitherForm) {
    used.Add(G("举头望明月"));
    const TRule moon{true, G("月"), ""};
    EXPECT_EQ(FormOf("舉頭望明月", moon), G("举头望明月"));
    EXPECT_EQ(FormOf("举头望明月", moon), G("举头望明月"));
}

TEST_F(TraditionalInputTest, KeywordIsSimplifiedUnlessThePoemsUseItAsTyped) {
    const auto occurs = [&](const std::string& k) { return !index.SentencesWithChar(k).empty(); };
    const struct {
        const char* typed;
        const char* keyword;
    } cases[] = {
        {"風", "风"}, {"覺", "觉"}, {"月", "月"}, {"乾", "乾"}, // 乾坤日夜浮 is in the store
        {"ab", "ab"},
    };
    for (const auto& c : cases) {
        const std::string typed = G(c.typed);
        const std::string simplified = Utf8ToAnsi(SimplifiedUtf8(c.typed));
        EXPECT_EQ(PreferredKeywordForm(typed, simplified, occurs), G(c.keyword)) << c.typed;
    }
    // Without a line that uses it, 乾 is taken as the traditional form of 干.
    const auto never = [](const std::string&) { return false; };
    EXPECT_EQ(PreferredKeywordForm(G("乾"), Utf8ToAnsi(SimplifiedUtf8("乾")), never), G("干"));
}

} // namespace
