// Restarting (F5) and switching the poem source, with the dialogs they chain.
#include "tests/dialogs/window_fixture.h"

#include <QLineEdit>
#include <QTest>

namespace {

class Restart : public StartedWindow {
  protected:
    void SetUp() override {
        StartedWindow::SetUp();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        ASSERT_NE(w.FInputEdit, nullptr);
        w.FInputEdit->setFocus();
    }
    void PressF5(Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(w.FInputEdit, Qt::Key_F5, mods);
    }
};

class RestartKey : public Restart, public testing::WithParamInterface<Qt::KeyboardModifiers> {};

TEST_P(RestartKey, F5OpensTheModeDialogWhateverTheModifiers) {
    PretendRunningGame("月", "", true);
    dialogs.Then(PressKey(Qt::Key_Escape));
    PressF5(GetParam());
    ASSERT_EQ(dialogs.Seen.size(), 1u);
    EXPECT_EQ(dialogs.Seen[0], Q("选择游戏模式"));
    EXPECT_TRUE(GameUntouched()) << "a cancelled mode dialog leaves the game running";
}

INSTANTIATE_TEST_SUITE_P(Modifiers, RestartKey,
                         testing::Values(Qt::KeyboardModifiers(Qt::NoModifier),
                                         Qt::KeyboardModifiers(Qt::ShiftModifier),
                                         Qt::KeyboardModifiers(Qt::ControlModifier)));

TEST_F(Restart, F5WithAKeywordAsksOnlyTheModeAndStartsWithTheSameKeyword) {
    PretendRunningGame("月", "", true);
    w.FVersusComputer = false;
    dialogs.Then(Both(ClickItem(1), ClickButton("确定")));
    PressF5();
    ASSERT_EQ(dialogs.Seen.size(), 1u);
    EXPECT_TRUE(GameWasRestarted());
    EXPECT_TRUE(w.FVersusComputer);
    EXPECT_EQ(w.FKeyword, A("月"));
    EXPECT_TRUE(w.FKeywordMode);
}

TEST_F(Restart, F5WithAThemeAsksOnlyTheModeAndStartsWithTheSameTheme) {
    PretendRunningGame("", "秋天（秋天、悲凉）", false);
    dialogs.Then(PressKey(Qt::Key_Return));
    PressF5();
    ASSERT_EQ(dialogs.Seen.size(), 1u);
    EXPECT_TRUE(GameWasRestarted());
    EXPECT_EQ(w.FTheme, A("秋天（秋天、悲凉）"));
}

TEST_F(Restart, F5AtStartUpAsksModeThenKeywordAndStartsWithIt) {
    dialogs.Then(PressKey(Qt::Key_Return)).Then(Both(TypeText("月"), PressKey(Qt::Key_Return)));
    PressF5();
    ASSERT_EQ(dialogs.Seen.size(), 2u);
    EXPECT_EQ(dialogs.Seen[1], Q("设置飞花令关键字"));
    EXPECT_EQ(w.FKeyword, A("月"));
    EXPECT_TRUE(w.FPlaying);
}

TEST_F(Restart, F5AtStartUpWithTheKeywordDialogCancelledStartsNothing) {
    dialogs.Then(Both(ClickItem(1), PressKey(Qt::Key_Return))).Then(ClickButton("取消"));
    PressF5();
    EXPECT_EQ(dialogs.Seen.size(), 2u);
    EXPECT_FALSE(w.FPlaying);
    EXPECT_TRUE(w.FVersusComputer) << "the mode chosen stays";
}

TEST_F(Restart, F5WithABlankKeywordStartsNothing) {
    dialogs.Then(PressKey(Qt::Key_Return)).Then(PressKey(Qt::Key_Return));
    PressF5();
    EXPECT_FALSE(w.FPlaying);
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Text, A("请输入关键字！"));
}

TEST_F(Restart, F5InTheThemeRuleWithoutAThemeAsksForOne) {
    w.FKeywordMode = false;
    dialogs.Then(PressKey(Qt::Key_Return)).Then(PressKey(Qt::Key_Return));
    PressF5();
    ASSERT_EQ(dialogs.Seen.size(), 2u);
    EXPECT_EQ(dialogs.Seen[1], Q("选择飞花令主题"));
    EXPECT_EQ(w.FTheme, A("月亮（月亮、思乡）"));
    EXPECT_TRUE(w.FPlaying);
}

TEST_F(Restart, SwitchingSourceCancelledChangesNothing) {
    PretendRunningGame("月", "", true);
    w.FSourceIndex = 1;
    dialogs.Then(Both(ClickItem(3), CloseBox()));
    w.SwitchSource();
    EXPECT_EQ(w.FSourceIndex, 1);
    EXPECT_TRUE(GameUntouched());
    EXPECT_TRUE(boxes.Calls.empty()) << "nothing was loaded";
}

TEST_F(Restart, SwitchingSourceBeforeAnyKeywordStartsAGameWithAnEmptyKeyword) {
    dialogs.Then(Both(ClickItem(2), ClickButton("确定")));
    w.SwitchSource();
    EXPECT_EQ(w.FSourceIndex, 2);
    EXPECT_TRUE(w.FPlaying);
    EXPECT_TRUE(w.FKeywordMode);
    EXPECT_TRUE(w.FKeyword.empty());
}

} // namespace
