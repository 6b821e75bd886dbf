// The application object. Every handler the window and its controls hand to Qt runs in the
// handler guard (app/handler_guard.h), so no exception ever reaches Qt's event delivery; the
// guard reports it here, as the framework's standard error box, to the sink the application
// was made with.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/message_box.h"

#include <QApplication>

class TApplication : public QApplication {
  public:
    TApplication(int& argc, char** argv, TMessageBoxSink errorBoxes);

    // The running application when it is one of these, else null.
    static TApplication* Running();

    void ShowErrorBox(const TMessageBoxCall& call) const;

  private:
    TMessageBoxSink FErrorBoxes;
};
