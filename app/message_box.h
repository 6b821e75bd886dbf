// Message boxes without an owner window, with an OK button. The program's boxes go to a
// sink passed in with its environment (app/app_environment.h): the game's shows them with
// ShowQtMessageBox, a test records them instead of blocking on a dialog.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

enum class TMsgIcon { None, Error, Warning, Information };

struct TMessageBoxCall {
    std::string Text;    // code page 936
    std::string Caption; // code page 936
    TMsgIcon Icon = TMsgIcon::None;
};

using TMessageBoxSink = std::function<void(const TMessageBoxCall&)>;

// Shows the box and waits until it is closed.
void ShowQtMessageBox(const TMessageBoxCall& call);
