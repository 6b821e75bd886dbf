// A main window after start-up (source and mode confirmed as they open), in a program folder
// of the test's own without a database, with message boxes recorded.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/qtext.h"
#include "app/uMain.h"
#include "store/sentence_split.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_test_support.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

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

    // A game that has been played for a while, so that a new start shows: one line said.
    void PretendRunningGame(const char* keywordUtf8, const char* themeUtf8, bool keywordMode) {
        w.Setup().FKeyword = A(keywordUtf8);
        w.Setup().FTheme = A(themeUtf8);
        w.Setup().FKeywordMode = keywordMode;
        // A line for each rule the tests play: 月, 春风 (双字), and the themes 月亮, 秋天, 酒
        // and 边塞.
        TPoemArray poems;
        for (const char* content :
             {"床前明月光，疑是地上霜。", "葡萄美酒夜光杯，欲饮琵琶马上催。",
              "黄沙百战穿金甲，不破楼兰终不还。", "春风又绿江南岸，明月何时照我还。"}) {
            TPoemRecord poem{A("诗"), A("佚名"), A("唐"), A(content), {}};
            int count = 0;
            SplitSentences(poem.Content, poem.Sentences, count);
            poems.push_back(std::move(poem));
        }
        w.Store().Assign(std::move(poems));
        w.StartGame();
        for (uint32_t id = 0; id < w.Store().Index().SentenceCount(); ++id) {
            const std::string line(w.Store().Index().SentenceText(id));
            if (w.Game().Check(line) == TAnswerVerdict::Accepted) {
                w.Screen().FInputEdit->setText(AnsiToQString(line));
                w.SubmitAnswer();
                break;
            }
        }
        ASSERT_EQ(w.Game().Used().Count(), 1u);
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
