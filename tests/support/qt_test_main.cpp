// gtest entry for widget tests: one QApplication for the whole run, and a configuration
// folder of the run's own, so that no test reads or writes the user's real settings.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"
#include "tests/support/ui_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QTemporaryDir configHome;
    if (!configHome.isValid()) {
        return 1;
    }
    setenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit().constData(), 1);
    TApplication app(argc, argv, ErrorBoxToListener);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
