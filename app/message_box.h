// Message boxes without an owner window, with an OK button. Every box of the program goes
// through here, so that tests can record them instead of blocking on a dialog.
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

void ShowMessageBox(const std::string& Text, const std::string& Caption, TMsgIcon Icon);

// Tests: when a sink is set, boxes go to it and nothing is shown. Pass {} to show again.
using TMessageBoxSink = std::function<void(const TMessageBoxCall&)>;
void SetMessageBoxSink(TMessageBoxSink sink);
