// Start-up through the source and mode dialogs; cancelling either ends the program.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uMain.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class StartupDialogs : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override {
        EXPECT_EQ(dialogs.Unexpected, 0) << "a dialog opened that the test did not expect";
        EXPECT_EQ(dialogs.Stuck, 0) << "a dialog stayed open after its step";
        EXPECT_EQ(dialogs.Pending(), 0u) << "a dialog that should have opened did not";
    }
    TAppEnvironment Env() { return TestEnvironment(dir.path().toStdString(), boxes.Sink()); }

    QTemporaryDir dir;
    TMessageBoxRecorder boxes;
    TDialogDriver dialogs;
};

TEST_F(StartupDialogs, SourceThenModeConfirmedCompletesStartUpWithoutAGame) {
    dialogs.Then(Both(ClickItem(1), PressKey(Qt::Key_Return)))
        .Then(Both(ClickItem(1), ClickButton("确定")));
    TfrmMain w(Env());
    w.FormCreate(&w);
    EXPECT_EQ(dialogs.Seen, std::vector<QString>({Q("选择诗词范围"), Q("选择游戏模式")}));
    EXPECT_FALSE(w.TerminateRequested());
    EXPECT_EQ(w.Setup().FSourceIndex, 1);
    EXPECT_TRUE(w.Setup().FVersusComputer);
    EXPECT_NE(w.Screen().FInputEdit, nullptr);
    EXPECT_FALSE(w.Game().Playing());
}

TEST_F(StartupDialogs, CancellingTheSourceEndsBeforeLoadingAndNeverAsksTheMode) {
    dialogs.Then(PressKey(Qt::Key_Escape));
    TfrmMain w(Env());
    w.FormCreate(&w);
    EXPECT_TRUE(w.TerminateRequested());
    EXPECT_EQ(dialogs.Seen.size(), 1u);
    EXPECT_EQ(w.Screen().FInputEdit, nullptr) << "no screen was built";
    EXPECT_TRUE(boxes.Calls.empty()) << "no load was tried";
}

TEST_F(StartupDialogs, CancellingTheModeEndsAfterLoadingAndBuilding) {
    dialogs.Then(PressKey(Qt::Key_Return)).Then(CloseBox());
    TfrmMain w(Env());
    w.FormCreate(&w);
    EXPECT_TRUE(w.TerminateRequested());
    EXPECT_EQ(dialogs.Seen.size(), 2u);
    EXPECT_NE(w.Screen().FInputEdit, nullptr);
}

} // namespace
