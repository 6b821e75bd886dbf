#include "app/application.h"

#include "app/handler_guard.h"
#include "app/qtext.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("feihualing");
    // The text of the taskbar button.
    setApplicationDisplayName(AnsiToQString(Ansi(kAppTitleUtf8)));
}
