// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/startup_probe.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#ifdef __linux__
#include <ctime>
#include <unistd.h>
#endif

namespace {

// Milliseconds since the process started, or since the probe was installed where the
// system does not tell.
double ElapsedMs(std::chrono::steady_clock::time_point installed) {
#ifdef __linux__
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Field 22, counted after the parenthesised command name (which may hold spaces).
    const size_t close = stat.rfind(')');
    timespec now{};
    if (close != std::string::npos && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        const char* p = stat.c_str() + close + 1;
        for (int field = 3; field <= 22 && *p != '\0'; ++field) {
            while (*p == ' ') {
                ++p;
            }
            if (field == 22) {
                const double ticks = std::strtod(p, nullptr);
                const double start = ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
                const double nowSeconds =
                    static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
                return (nowSeconds - start) * 1e3;
            }
            while (*p != ' ' && *p != '\0') {
                ++p;
            }
        }
    }
#endif
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - installed)
        .count();
}

class TFirstDialogProbe : public QObject {
  public:
    explicit TFirstDialogProbe(QObject* parent)
        : QObject(parent), FInstalled(std::chrono::steady_clock::now()) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<QDialog*>(watched) != nullptr) {
            std::printf("first-dialog %.1f\n", ElapsedMs(FInstalled));
            std::fflush(stdout);
            std::_Exit(0);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::chrono::steady_clock::time_point FInstalled;
};

} // namespace

void InstallStartupProbe() {
    const char* flag = std::getenv("FHL_EXIT_AT_FIRST_DIALOG");
    if (flag == nullptr || std::strcmp(flag, "1") != 0 || qApp == nullptr) {
        return;
    }
    qApp->installEventFilter(new TFirstDialogProbe(qApp));
}
