// A keyword typed in traditional characters becomes its simplified form.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/sentence_split.h"
#include "tests/dialogs/window_fixture.h"

namespace {

using TraditionalKeyword = StartedWindow;

TEST_F(TraditionalKeyword, TakesTheSimplifiedFormUnlessThePoemsUseTheTypedOne) {
    // One poem that uses 乾 as simplified text does.
    TPoemRecord poem{A("登岳阳楼"), A("杜甫"), A("唐"), A("吴楚东南坼，乾坤日夜浮。"), {}};
    int count = 0;
    SplitSentences(poem.Content, poem.Sentences, count);
    w.Store().Assign({poem});

    const struct {
        bool option;
        const char* typed;
        const char* keyword;
    } cases[] = {
        {true, "風", "风"}, {true, "月", "月"},  {true, "乾", "乾"},
        {true, "ab", "ab"}, {false, "風", "風"},
    };
    for (const auto& c : cases) {
        w.Setup().FOptions.TraditionalInput = c.option;
        dialogs.Then(Both(TypeText(c.typed), ClickButton("开始")));
        w.AskKeyword();
        EXPECT_EQ(w.Setup().FKeyword, A(c.keyword)) << c.typed;
        EXPECT_TRUE(w.Setup().FKeywordMode);
        EXPECT_TRUE(w.Game().Playing());
    }
    EXPECT_TRUE(boxes.Calls.empty());
}

} // namespace
