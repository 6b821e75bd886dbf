// A main window with its screen built, as start-up leaves it, without the dialogs and loading.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/uMain.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_test_support.h"

#include <QTest>
#include <gtest/gtest.h>

class ScreenTest : public testing::Test {
  protected:
    void SetUp() override { w.BuildScreen(); }

    // Shown and exposed: for grabs, focus and scroll bars.
    void Show() {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }

    TMessageBoxRecorder boxes;
    TfrmMain w{BuildEnvironment(boxes.Sink())};
};
