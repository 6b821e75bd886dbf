// The application object. Every handler the window and its controls hand to Qt runs in the
// handler guard (app/handler_guard.h), so no exception ever reaches Qt's event delivery.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

class TApplication : public QApplication {
  public:
    TApplication(int& argc, char** argv);
};
