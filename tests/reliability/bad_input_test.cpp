// Input the game cannot use: a huge paste and characters without a code page 936 form. Each
// is refused on the message line; the game's state stays as it was.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/text_cp936.h"
#include "tests/game/game_window_fixture.h"

#include <QApplication>
#include <QInputMethodEvent>

namespace {

class BadInput : public GameWindowTest {
  protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        w.StartGame();
        ASSERT_TRUE(w.Game().Playing());
        Submit("床前明月光");
        ASSERT_EQ(w.Game().UserScore(), 1);
        historyLines = History().size();
    }
    void ExpectStateKept() {
        EXPECT_TRUE(w.Game().Playing());
        EXPECT_EQ(w.Game().UserScore(), 1);
        EXPECT_EQ(w.Game().Round(), 1);
        EXPECT_EQ(History().size(), historyLines);
        EXPECT_EQ(w.Screen().FInputEdit->text(), QString());
    }
    qsizetype historyLines = 0;
};

TEST_F(BadInput, OneMegabytePasteIsRefused) {
    QString big;
    for (int i = 0; i < (1 << 20) / 2; ++i) {
        big += QChar(0x6708); // 月, two bytes in code page 936
    }
    w.Screen().FInputEdit->insert(big); // as a paste does
    ASSERT_EQ(w.Screen().FInputEdit->text().size(), big.size());
    w.SubmitAnswer();
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("未在数据库中找到此诗句，请重试！"));
    ExpectStateKept();
}

TEST_F(BadInput, OneMegabyteDocumentIsRefused) {
    // A pasted page of mixed text: poems, Latin letters, digits, marks, line breaks.
    const QString page =
        Q("床前明月光，疑是地上霜。Moon 42 (li bai) — “举头望明月”\r\n\t低头思故乡！");
    QString big;
    while (big.size() < (1 << 20)) {
        big += page;
    }
    w.Screen().FInputEdit->insert(big);
    w.SubmitAnswer();
    EXPECT_FALSE(Text(w.Screen().FMessageLabel).isEmpty());
    ExpectStateKept();
}

struct TTyped {
    const char* Name;
    const char16_t* Text;
    const char* Message;
};

class OutsideCodePage : public BadInput, public testing::WithParamInterface<TTyped> {
  protected:
    // Only the refusal is looked at here: a line one character off is not offered.
    void SetUp() override {
        w.Setup().FOptions.SuggestCorrection = false;
        BadInput::SetUp();
    }
};

TEST_P(OutsideCodePage, TypedCharactersWithoutAFormAreRefused) {
    // Typed as an input method commits text, which is how such characters arrive.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf16(GetParam().Text));
    QApplication::sendEvent(w.Screen().FInputEdit, &commit);
    ASSERT_FALSE(w.Screen().FInputEdit->text().isEmpty());
    w.SubmitAnswer();
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q(GetParam().Message));
    ExpectStateKept();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutsideCodePage,
    testing::Values(
        // A stored sentence with one more character that becomes '?'.
        TTyped{"EmojiAfterASentence", u"举头望明月\U0001F319", "未在数据库中找到此诗句，请重试！"},
        TTyped{"HangulInside", u"举头望\uD55C明月", "未在数据库中找到此诗句，请重试！"},
        TTyped{"OnlyEmoji", u"\U0001F600\U0001F600", "诗句必须包含关键字“月”！"},
        TTyped{"LoneSurrogate", u"\xD800明月", "未在数据库中找到此诗句，请重试！"}),
    [](const testing::TestParamInfo<TTyped>& p) { return p.param.Name; });

} // namespace
