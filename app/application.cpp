#include "app/application.h"

#include "app/handler_guard.h"

#include <exception>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("feihualing");
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowHandlerException(e.what());
    } catch (...) {
        ShowHandlerException("Unknown exception");
    }
    return false;
}
