// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/paths.h"

#include <QCoreApplication>

namespace {
std::string& Override() {
    static std::string dir;
    return dir;
}
} // namespace

void SetProgramDirOverride(const std::string& dir) {
    Override() = dir;
}

std::string ProgramDir() {
    std::string dir =
        Override().empty() ? QCoreApplication::applicationDirPath().toStdString() : Override();
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    return dir;
}
