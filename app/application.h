// The application object. Every handler the window and its controls hand to Qt runs in the
// handler guard (app/handler_guard.h), so no exception ever reaches Qt's event delivery.
#pragma once

#include <QApplication>

class TApplication : public QApplication {
  public:
    TApplication(int& argc, char** argv);
};
