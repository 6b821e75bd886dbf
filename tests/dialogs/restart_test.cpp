// Restarting (F5) and switching the poem source, with the dialogs they chain.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/dialogs/window_fixture.h"
#include "tests/support/needs.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class Restart : public StartedWindow {
  protected:
    using StartedWindow::StartedWindow;
    void SetUp() override {
        StartedWindow::SetUp();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        ASSERT_NE(w.Screen().FInputEdit, nullptr);
        w.Screen().FInputEdit->setFocus();
    }
    void PressF5(Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(w.Screen().FInputEdit, Qt::Key_F5, mods);
        QCoreApplication::processEvents(); // the dialog opens once the key is delivered
    }
};

// F5 as the keyboard sends it to the window, then the mode dialog closed by a key of its own:
// that key must not bring the dialog back.
class RestartKeyThenDialogKey : public Restart, public testing::WithParamInterface<Qt::Key> {};

TEST_P(RestartKeyThenDialogKey, OpensTheModeDialogOnce) {
    PretendRunningGame("月", "", true);
    dialogs.Then(PressKey(GetParam()));
    ASSERT_NE(w.windowHandle(), nullptr);
    QTest::keyClick(w.windowHandle(), Qt::Key_F5);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.Seen, std::vector<QString>{Q("选择游戏模式")});
    EXPECT_EQ(GetParam() == Qt::Key_Return, GameWasRestarted());
}

INSTANTIATE_TEST_SUITE_P(DialogKeys, RestartKeyThenDialogKey,
                         testing::Values(Qt::Key_Escape, Qt::Key_Return));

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
    w.Setup().FVersusComputer = false;
    dialogs.Then(Both(ClickItem(1), ClickButton("确定")));
    PressF5();
    ASSERT_EQ(dialogs.Seen.size(), 1u);
    EXPECT_TRUE(GameWasRestarted());
    EXPECT_TRUE(w.Setup().FVersusComputer);
    EXPECT_EQ(w.Setup().FKeyword, A("月"));
    EXPECT_TRUE(w.Setup().FKeywordMode);
}

TEST_F(Restart, F5WithAThemeAsksOnlyTheModeAndStartsWithTheSameTheme) {
    PretendRunningGame("", "秋天（秋天、悲凉）", false);
    dialogs.Then(PressKey(Qt::Key_Return));
    PressF5();
    ASSERT_EQ(dialogs.Seen.size(), 1u);
    EXPECT_TRUE(GameWasRestarted());
    EXPECT_EQ(w.Setup().FTheme, A("秋天（秋天、悲凉）"));
}

TEST_F(Restart, F5AtStartUpAsksModeThenKeywordAndStartsWithIt) {
    dialogs.Then(PressKey(Qt::Key_Return)).Then(Both(TypeText("月"), PressKey(Qt::Key_Return)));
    PressF5();
    ASSERT_EQ(dialogs.Seen.size(), 2u);
    EXPECT_EQ(dialogs.Seen[1], Q("设置飞花令关键字"));
    EXPECT_EQ(w.Setup().FKeyword, A("月"));
    EXPECT_TRUE(w.Game().Playing());
}

TEST_F(Restart, F5AtStartUpWithTheKeywordDialogCancelledStartsNothing) {
    dialogs.Then(Both(ClickItem(1), PressKey(Qt::Key_Return))).Then(ClickButton("取消"));
    PressF5();
    EXPECT_EQ(dialogs.Seen.size(), 2u);
    EXPECT_FALSE(w.Game().Playing());
    EXPECT_TRUE(w.Setup().FVersusComputer) << "the mode chosen stays";
}

TEST_F(Restart, F5WithABlankKeywordStartsNothing) {
    dialogs.Then(PressKey(Qt::Key_Return)).Then(PressKey(Qt::Key_Return));
    PressF5();
    EXPECT_FALSE(w.Game().Playing());
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Text, A("请输入关键字！"));
}

TEST_F(Restart, F5InTheThemeRuleWithoutAThemeAsksForOne) {
    w.Setup().FKeywordMode = false;
    dialogs.Then(PressKey(Qt::Key_Return)).Then(PressKey(Qt::Key_Return));
    PressF5();
    ASSERT_EQ(dialogs.Seen.size(), 2u);
    EXPECT_EQ(dialogs.Seen[1], Q("选择飞花令主题"));
    EXPECT_EQ(w.Setup().FTheme, A("月亮（月亮、思乡）"));
    EXPECT_TRUE(w.Game().Playing());
}

// The command bar's buttons open their dialogs, by the panel and by its caption.
struct CommandCase {
    const char* name;
    QWidget* (*button)(TfrmMain&);
    const char* dialogUtf8;
};

class CommandButton : public Restart, public testing::WithParamInterface<CommandCase> {};

TEST_P(CommandButton, OpensItsDialog) {
    dialogs.Then(PressKey(Qt::Key_Escape));
    QTest::mouseClick(GetParam().button(w), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(dialogs.Seen.size(), 1u);
    EXPECT_EQ(dialogs.Seen[0], Q(GetParam().dialogUtf8));
    EXPECT_FALSE(w.Game().Playing());
}

#define FIELD(name) [](TfrmMain& m) -> QWidget* { return m.Screen().name; }

INSTANTIATE_TEST_SUITE_P(
    Buttons, CommandButton,
    testing::Values(CommandCase{"Keyword", FIELD(FKeywordButton), "设置飞花令关键字"},
                    CommandCase{"KeywordCaption", FIELD(FKeywordButtonLabel), "设置飞花令关键字"},
                    CommandCase{"Theme", FIELD(FThemeButton), "选择飞花令主题"},
                    CommandCase{"Restart", FIELD(FRestartButton), "选择游戏模式"},
                    CommandCase{"RestartCaption", FIELD(FRestartButtonLabel), "选择游戏模式"},
                    CommandCase{"SwitchSource", FIELD(FSwitchSourceButton), "选择诗词范围"},
                    CommandCase{"SwitchSourceCaption", FIELD(FSwitchSourceButtonLabel),
                                "选择诗词范围"}),
    [](const testing::TestParamInfo<CommandCase>& p) { return p.param.name; });
#undef FIELD

TEST_F(Restart, SwitchingSourceCancelledChangesNothing) {
    PretendRunningGame("月", "", true);
    w.Setup().FSourceIndex = 1;
    dialogs.Then(Both(ClickItem(3), CloseBox()));
    QTest::mouseClick(w.Screen().FSwitchSourceButton, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(w.Setup().FSourceIndex, 1);
    EXPECT_TRUE(GameUntouched());
    EXPECT_TRUE(boxes.Calls.empty()) << "nothing was loaded";
}

TEST_F(Restart, SwitchingSourceBeforeAnyKeywordRefusesEverySentence) {
    dialogs.Then(Both(ClickItem(2), ClickButton("确定")));
    QTest::mouseClick(w.Screen().FSwitchSourceButton, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(w.Setup().FSourceIndex, 2);
    EXPECT_TRUE(w.Game().Playing());
    EXPECT_TRUE(w.Setup().FKeywordMode);
    EXPECT_TRUE(w.Setup().FKeyword.empty());
    EXPECT_EQ(w.Screen().FRuleLabel->text(), Q("关键字："));
    for (const char* sentence : {"床前明月光", "春眠不觉晓", "abc"}) {
        SendText(w.Screen().FInputEdit, Q(sentence));
        QTest::keyClick(w.Screen().FInputEdit, Qt::Key_Return);
        EXPECT_EQ(w.Screen().FMessageLabel->text(), Q("诗句必须包含关键字“”！")) << sentence;
        EXPECT_EQ(w.Game().UserScore(), 0);
    }
}

TEST_F(Restart, SwitchingSourceWhenTheLoaderFailsStillStartsAGame) {
    // No database beside the program: the loader reports it and the store stays empty.
    PretendRunningGame("月", "", true);
    dialogs.Then(PressKey(Qt::Key_Return));
    QTest::mouseClick(w.Screen().FSwitchSourceButton, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Caption, A("错误"));
    EXPECT_TRUE(GameWasRestarted());
    EXPECT_EQ(w.Store().Count(), 0);
    SendText(w.Screen().FInputEdit, Q("床前明月光"));
    QTest::keyClick(w.Screen().FInputEdit, Qt::Key_Return);
    EXPECT_EQ(w.Screen().FMessageLabel->text(), Q("未在数据库中找到此诗句，请重试！"));
}

TEST_F(Restart, SwitchingSourceEndsAtAnErrorTheLoaderPassesOn) {
    // A file that is no database: opening it fails inside the database layer.
    QFile broken(dir.filePath("db21.mdb"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    PretendRunningGame("月", "", true);
    dialogs.Then(PressKey(Qt::Key_Return));
    QTest::mouseClick(w.Screen().FSwitchSourceButton, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Caption, A("汀墨诗词飞花令")) << "the standard error box";
    EXPECT_EQ(boxes.Calls[0].Icon, TMsgIcon::Error);
    EXPECT_TRUE(GameUntouched()) << "no game was started";
    EXPECT_FALSE(w.Loading());
}

// The shipped database, from the build's program folder.
class RestartOnShippedDatabase : public Restart {
  protected:
    RestartOnShippedDatabase() : Restart(FHL_BIN_DIR) {}
    void SetUp() override {
        if (!QFile::exists(QString::fromUtf8(FHL_BIN_DIR "/db21.mdb"))) {
            FHL_MISSING() << "db21.mdb has not been built into " FHL_BIN_DIR;
        }
        Restart::SetUp();
    }
};

TEST_F(RestartOnShippedDatabase, SwitchingToTheSameSourceLoadsItAgainAndStarts) {
    dialogs.Then(PressKey(Qt::Key_Return));
    QTest::mouseClick(w.Screen().FSwitchSourceButton, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_GT(w.Store().Count(), 0);
    const int32_t loaded = w.Store().Count();
    PretendRunningGame("月", "", true);
    w.Store().Clear();

    dialogs.Then(ClickButton("确定"));
    QTest::mouseClick(w.Screen().FSwitchSourceButtonLabel, Qt::LeftButton);
    EXPECT_EQ(w.Setup().FSourceIndex, 0);
    EXPECT_EQ(w.Store().Count(), loaded);
    EXPECT_TRUE(GameWasRestarted());
    EXPECT_EQ(w.Setup().FKeyword, A("月"));
    EXPECT_TRUE(boxes.Calls.empty());
}

} // namespace
