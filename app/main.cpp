// Program entry: an exception that reaches here ends the program after a box with caption
// "Error". The game reads no arguments; only a first argument --load-report starts the
// measuring mode of app/load_report.h, and --check the line check of app/check_lines.h,
// instead of the game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"
#include "app/check_lines.h"
#include "app/handler_guard.h"
#include "app/keyboard_return.h"
#include "app/load_report.h"
#include "app/message_box.h"
#include "app/qtext.h"
#include "app/startup_probe.h"
#include "app/uMain.h"

#include <cstdio>
#include <exception>
#include <memory>

namespace {

void ShowFatal(const char* message) {
    if (QApplication::instance() == nullptr) {
        std::fprintf(stderr, "Error: %s\n", message);
        return;
    }
    ShowMessageBox(Ansi(message), "Error", TMsgIcon::Error);
}

} // namespace

int main(int argc, char** argv) {
    if (WantsLoadReport(argc, argv)) {
        return RunLoadReport(argc, argv);
    }
    if (WantsLineCheck(argc, argv)) {
        return RunLineCheck(argc, argv);
    }
    std::unique_ptr<TApplication> app;
    try {
        app = std::make_unique<TApplication>(argc, argv);
        InstallStartupProbe();
        TfrmMain frmMain;
        RunGuarded([&] { frmMain.FormCreate(&frmMain); });
        if (!frmMain.TerminateRequested()) {
            frmMain.show();
            TakeKeyboard(frmMain);
            TApplication::exec();
        }
    } catch (const std::exception& e) {
        ShowFatal(e.what());
    } catch (...) {
        ShowFatal("Unknown exception");
    }
    return 0;
}
