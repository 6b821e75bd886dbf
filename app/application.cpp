// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include "app/handler_guard.h"
#include "app/qtext.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("feihualing");
    // No display name: Qt would append it to every window's caption on X11, and the
    // dialogs' and message boxes' captions must read as they are.
}
