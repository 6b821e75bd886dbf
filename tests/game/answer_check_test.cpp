// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/answer_check.h"
#include "game/used_sentences.h"
#include "tests/game/game_test_support.h"

#include <gtest/gtest.h>

namespace {

struct AnswerCase {
    const char* name;
    TRule rule;
    const char* said; // already said in this game, or empty
    std::string sentence;
    TAnswerVerdict verdict;
    const char* message;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class AnswerCheckTest : public testing::TestWithParam<AnswerCase> {
  protected:
    void SetUp() override {
        poems.push_back(
            MakePoem("静夜思", "李白", "唐", "床前明月光，疑是地上霜。举头望明月，低头思故乡。"));
        poems.push_back(MakePoem("春晓", "孟浩然", "唐", "春眠不觉晓，处处闻啼鸟。"));
        index.Build(poems, 2);
    }
    TPoemArray poems;
    TPoemIndex index;
};

TEST_P(AnswerCheckTest, FirstFailingTestDecidesTheMessage) {
    const auto& c = GetParam();
    TUsedSentences used;
    if (*c.said != '\0') {
        used.Add(G(c.said));
    }
    for (const TPoemIndex* idx : std::initializer_list<const TPoemIndex*>{nullptr, &index}) {
        const TAnswerVerdict v = CheckAnswerRules(c.sentence, c.rule, &used, poems, 2, idx);
        EXPECT_EQ(v, c.verdict);
        EXPECT_EQ(VerdictMessage(v, c.rule.Keyword), G(c.message));
    }
}

TRule Keyword(const char* k) {
    return TRule{true, G(k), ""};
}
TRule Theme(const char* t) {
    return TRule{false, "", G(t)};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerCheckTest,
    testing::Values(
        AnswerCase{"accepted", Keyword("月"), "", G("床前明月光"), TAnswerVerdict::Accepted, ""},
        AnswerCase{"empty", Keyword("月"), "", "", TAnswerVerdict::Empty, "请输入诗句！"},
        AnswerCase{"empty_before_rule", Theme("无"), "", "", TAnswerVerdict::Empty, "请输入诗句！"},
        AnswerCase{"missing_keyword", Keyword("花"), "", G("床前明月光"),
                   TAnswerVerdict::MissingKeyword, "诗句必须包含关键字“花”！"},
        AnswerCase{"empty_keyword", Keyword(""), "", G("床前明月光"),
                   TAnswerVerdict::MissingKeyword, "诗句必须包含关键字“”！"},
        AnswerCase{"off_theme", Theme("春天（春天、花草）"), "", G("床前明月光"),
                   TAnswerVerdict::OffTheme, "诗句须与主题相关，请重试！"},
        AnswerCase{"theme_accepted", Theme("春天（春天、花草）"), "", G("春眠不觉晓"),
                   TAnswerVerdict::Accepted, ""},
        AnswerCase{"said_and_off_rule_gets_rule_message", Keyword("花"), "床前明月光",
                   G("床前明月光"), TAnswerVerdict::MissingKeyword, "诗句必须包含关键字“花”！"},
        AnswerCase{"already_said", Keyword("月"), "床前明月光", G("床前明月光"),
                   TAnswerVerdict::AlreadySaid, "此诗句已被说过，请换一句！"},
        AnswerCase{"said_even_if_absent_from_store", Keyword("月"), "月落乌啼霜满天",
                   G("月落乌啼霜满天"), TAnswerVerdict::AlreadySaid, "此诗句已被说过，请换一句！"},
        AnswerCase{"fragment_not_in_store", Keyword("月"), "", G("明月光"),
                   TAnswerVerdict::NotInStore, "未在数据库中找到此诗句，请重试！"},
        AnswerCase{"one_char_off", Keyword("月"), "", G("床前明月先"), TAnswerVerdict::NotInStore,
                   "未在数据库中找到此诗句，请重试！"},
        AnswerCase{"fullwidth_space_after", Keyword("月"), "", G("床前明月光　"),
                   TAnswerVerdict::NotInStore, "未在数据库中找到此诗句，请重试！"},
        // 来海 holds the bytes of 春; the sentence must not pass the keyword 春.
        AnswerCase{"straddle_refused", Keyword("春"), "", G("奔流到海不复回来海"),
                   TAnswerVerdict::MissingKeyword, "诗句必须包含关键字“春”！"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(AnswerCheckStoreTest, EmptyStoreRefusesEverySentenceThatFitsTheRule) {
    TPoemArray none;
    TUsedSentences used;
    EXPECT_EQ(CheckAnswerRules(G("床前明月光"), TRule{true, G("月"), ""}, &used, none, 0, nullptr),
              TAnswerVerdict::NotInStore);
}

} // namespace
