// A main window with its screen built over a small store, for the game's widget tests.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/uMain.h"
#include "tests/game/game_test_support.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

class GameWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        // The computer takes the first sentence still free, in store order.
        w.UseRandom([](size_t) { return size_t{0}; });
        w.Setup().FKeywordMode = true;
        w.BuildScreen();
        ASSERT_NE(w.Screen().FMessageLabel, nullptr);
        ASSERT_NE(w.Screen().FInputEdit, nullptr);
        ASSERT_NE(w.Screen().FHistoryMemo, nullptr);
        ASSERT_NE(w.Screen().FSubmitButton, nullptr);
        ASSERT_NE(w.Screen().FGiveUpButton, nullptr);
        // Five sentences with 月, in store order: 床前明月光, 举头望明月 (poem 0),
        // 举杯邀明月 (1), 海上明月共潮生 (2), 月落乌啼霜满天 (3).
        w.Store().Assign({
            MakePoem("静夜思", "李白", "唐", "床前明月光，疑是地上霜。举头望明月，低头思故乡。"),
            MakePoem("月下独酌", "李白", "唐", "花间一壶酒，独酌无相亲。举杯邀明月，对影成三人。"),
            MakePoem("春江花月夜", "张若虚", "", "春江潮水连海平，海上明月共潮生。"),
            MakePoem("枫桥夜泊", "张继", "唐", "月落乌啼霜满天，江枫渔火对愁眠。"),
        });
        w.Setup().FKeyword = G("月");
    }

    void Submit(const char* utf8) {
        w.Screen().FInputEdit->setText(Q(utf8));
        w.SubmitAnswer();
    }
    static QString Text(const QLabel* label) { return label->text(); }
    // Lines of the history box, as a list box of lines would count them.
    QStringList History() const {
        const QString text = w.Screen().FHistoryMemo->toPlainText();
        return text.isEmpty() ? QStringList() : text.split('\n');
    }

    TMessageBoxRecorder boxes;
    TfrmMain w{BuildEnvironment(boxes.Sink())};
};
