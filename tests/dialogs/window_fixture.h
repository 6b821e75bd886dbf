// A main window after start-up (source and mode confirmed as they open), in a program folder
// of the test's own without a database, with message boxes recorded.
#pragma once

#include "config/paths.h"
#include "app/uMain.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/ui_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class StartedWindow : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetProgramDirOverride(dir.path().toStdString());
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
        SetProgramDirOverride("");
    }

    // A game that has been played for a while, so that a new start shows.
    void PretendRunningGame(const char* keywordUtf8, const char* themeUtf8, bool keywordMode) {
        w.FKeyword = A(keywordUtf8);
        w.FTheme = A(themeUtf8);
        w.FKeywordMode = keywordMode;
        w.StartGame();
        w.FUserScore = 3;
        w.FComputerScore = 2;
        w.FRound = 4;
        w.FUsedSentences->Add(A("床前明月光"));
    }
    bool GameWasRestarted() const {
        return w.FPlaying && w.FUserScore == 0 && w.FComputerScore == 0 && w.FRound == 0 &&
               w.FUsedSentences->Count() == 0;
    }
    bool GameUntouched() const {
        return w.FPlaying && w.FUserScore == 3 && w.FComputerScore == 2 && w.FRound == 4 &&
               w.FUsedSentences->Count() == 1;
    }

    QTemporaryDir dir;
    TMessageBoxRecorder boxes;
    TfrmMain w;
    TDialogDriver dialogs;
};
