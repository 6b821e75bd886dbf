// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include <utility>

TApplication::TApplication(int& argc, char** argv, TMessageBoxSink errorBoxes)
    : QApplication(argc, argv), FErrorBoxes(std::move(errorBoxes)) {
    setApplicationName("feihualing");
    // No display name: Qt would append it to every window's caption on X11, and the
    // dialogs' and message boxes' captions must read as they are.
}

TApplication* TApplication::Running() {
    return dynamic_cast<TApplication*>(QCoreApplication::instance());
}

void TApplication::ShowErrorBox(const TMessageBoxCall& call) const {
    if (FErrorBoxes) {
        FErrorBoxes(call);
    } else {
        ShowQtMessageBox(call);
    }
}
