// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyboard_return.h"

#include <QApplication>

void TakeKeyboard(QWidget& window) {
    if (!window.isVisible()) {
        return;
    }
    window.raise();
    window.activateWindow();
}

namespace {

// The active window; between two boxes, while the first has let go of the keyboard and the
// window under it has not yet taken it back, the shown main window (the only plain window:
// boxes and dialogs are of the dialog kind).
QWidget* KeyboardOwner() {
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() == Qt::Window) {
            return window;
        }
    }
    return nullptr;
}

} // namespace

TKeyboardReturn::TKeyboardReturn() : FWindow(KeyboardOwner()) {}

TKeyboardReturn::~TKeyboardReturn() {
    if (FWindow != nullptr) {
        TakeKeyboard(*FWindow);
    }
}
