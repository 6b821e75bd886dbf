// Helpers for widget tests: recording message boxes, texts in code page 936.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/message_box.h"
#include "app/qtext.h"

#include <QString>
#include <string>
#include <vector>

// Records the boxes of a window made with Sink() in its environment, and while alive (the
// newest recorder, when several are) the standard error boxes of handlers; nothing blocks.
class TMessageBoxRecorder {
  public:
    TMessageBoxRecorder();
    ~TMessageBoxRecorder();
    TMessageBoxRecorder(const TMessageBoxRecorder&) = delete;
    TMessageBoxRecorder& operator=(const TMessageBoxRecorder&) = delete;
    TMessageBoxSink Sink();
    std::vector<TMessageBoxCall> Calls;
};

// The test application's standard error boxes go to the newest sink pushed and not yet
// popped (the test main gives the application ErrorBoxToListener).
void PushErrorBoxListener(TMessageBoxSink sink);
void PopErrorBoxListener();
void ErrorBoxToListener(const TMessageBoxCall& call);

// UTF-8 literal to the program's code page.
inline std::string A(const char* utf8) {
    return Ansi(utf8);
}
// A QString from a UTF-8 literal.
inline QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}
