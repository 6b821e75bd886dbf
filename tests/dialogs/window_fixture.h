// A main window after start-up (source and mode confirmed as they open), in a program folder
// of the test's own without a database, with message boxes recorded.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/uMain.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class StartedWindow : public testing::Test {
  protected:
    StartedWindow() = default;
    // The window's program folder is programDir instead.
    explicit StartedWindow(std::string folder) : programDir(std::move(folder)) {}

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dialogs.Then(PressKey(Qt::Key_Return)).Then(PressKey(Qt::Key_Return));
        w.FormCreate(&w);
        ASSERT_EQ(dialogs.Seen.size(), 2u);
        ASSERT_FALSE(w.TerminateRequested());
        dialogs.Seen.clear();
        boxes.Calls.clear();
    }
    void TearDown() override {
        EXPECT_EQ(dialogs.Unexpected, 0);
        EXPECT_EQ(dialogs.Stuck, 0);
        EXPECT_EQ(dialogs.Pending(), 0u) << "a dialog that should have opened did not";
    }

    // A game that has been played for a while, so that a new start shows.
    void PretendRunningGame(const char* keywordUtf8, const char* themeUtf8, bool keywordMode) {
        w.Setup().FKeyword = A(keywordUtf8);
        w.Setup().FTheme = A(themeUtf8);
        w.Setup().FKeywordMode = keywordMode;
        w.StartGame();
        // The store is empty here, so no turn can be played: a sentence counted as said
        // stands for the game's progress.
        w.MarkSentenceUsed(A("床前明月光"));
    }
    bool GameWasRestarted() const {
        return w.Game().Playing() && w.Game().UserScore() == 0 && w.Game().ComputerScore() == 0 &&
               w.Game().Round() == 0 && w.Game().Used().Count() == 0;
    }
    bool GameUntouched() const { return w.Game().Playing() && w.Game().Used().Count() == 1; }

    // The window's boxes: recorded, or to onBox while that is set.
    TAppEnvironment Env() {
        return TestEnvironment(programDir.empty() ? dir.path().toStdString() : programDir,
                               [this](const TMessageBoxCall& call) {
                                   if (onBox) {
                                       onBox(call);
                                   } else {
                                       boxes.Calls.push_back(call);
                                   }
                               });
    }

    QTemporaryDir dir;
    std::string programDir;
    TMessageBoxRecorder boxes;
    TMessageBoxSink onBox;
    TfrmMain w{Env()};
    TDialogDriver dialogs;
};
