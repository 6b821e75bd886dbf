// Program entry: no arguments are read; an exception that reaches here ends the program
// after a box with caption "Error".
#include "app/application.h"
#include "app/handler_guard.h"
#include "app/message_box.h"
#include "app/qtext.h"
#include "app/startup_probe.h"
#include "app/uMain.h"

#include <cstdio>
#include <exception>
#include <memory>

namespace {

void ShowFatal(const char* message) {
    if (QApplication::instance() == nullptr) {
        std::fprintf(stderr, "Error: %s\n", message);
        return;
    }
    ShowMessageBox(Ansi(message), "Error", TMsgIcon::Error);
}

} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<TApplication> app;
    try {
        app = std::make_unique<TApplication>(argc, argv);
        InstallStartupProbe();
        TfrmMain frmMain;
        RunGuarded([&] { frmMain.FormCreate(&frmMain); });
        if (!frmMain.TerminateRequested()) {
            frmMain.show();
            TApplication::exec();
        }
    } catch (const std::exception& e) {
        ShowFatal(e.what());
    } catch (...) {
        ShowFatal("Unknown exception");
    }
    return 0;
}
