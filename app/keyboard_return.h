// Gives the keyboard back to the window that had it once a modal box or dialog closes, and
// to the main window when it first appears. A window manager does this on a desktop; on a
// bare X server (a virtual display, a kiosk session) nothing does, and the player's typing
// would go nowhere until a click.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

// Asks for the keyboard for a shown top-level window.
void TakeKeyboard(QWidget& window);

// Remembers the active window while it lives and hands the keyboard back to it at the end,
// if it is still shown.
class TKeyboardReturn {
  public:
    TKeyboardReturn();
    ~TKeyboardReturn();
    TKeyboardReturn(const TKeyboardReturn&) = delete;
    TKeyboardReturn& operator=(const TKeyboardReturn&) = delete;

  private:
    QPointer<QWidget> FWindow;
};
