// Helpers for widget tests: recording message boxes, texts in code page 936.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/message_box.h"
#include "app/qtext.h"

#include <QString>
#include <string>
#include <vector>

// Records every message box while alive; nothing blocks.
class TMessageBoxRecorder {
  public:
    TMessageBoxRecorder();
    ~TMessageBoxRecorder();
    std::vector<TMessageBoxCall> Calls;
};

// UTF-8 literal to the program's code page.
inline std::string A(const char* utf8) {
    return Ansi(utf8);
}
// A QString from a UTF-8 literal.
inline QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}
