// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/run_game.h"

#include "app/app_environment.h"
#include "app/application.h"
#include "app/handler_guard.h"
#include "app/keyboard_return.h"
#include "app/qtext.h"
#include "app/uMain.h"

#include <exception>

namespace {

void ShowFatal(const TAppEnvironment& environment, const char* message) {
    environment.Messages({Ansi(message), "Error", TMsgIcon::Error});
}

} // namespace

int RunGame(const TAppEnvironment& environment) {
    try {
        TfrmMain frmMain(environment);
        RunGuarded([&] { frmMain.FormCreate(&frmMain); });
        if (!frmMain.TerminateRequested()) {
            frmMain.show();
            TakeKeyboard(frmMain);
            TApplication::exec();
        }
    } catch (const std::exception& e) {
        ShowFatal(environment, e.what());
    } catch (...) {
        ShowFatal(environment, "Unknown exception");
    }
    return 0;
}
