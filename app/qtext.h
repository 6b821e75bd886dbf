// Code page 936 strings to and from the screen.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/text_cp936.h"

#include <QString>
#include <string>

inline QString AnsiToQString(const std::string& ansi) {
    return QString::fromStdU16String(AnsiToWide(ansi));
}

inline std::string QStringToAnsi(const QString& text) {
    return WideToAnsi(text.toStdU16String());
}

// A text written in the source as UTF-8, in the program's code page.
inline std::string Ansi(std::string_view utf8) {
    return Utf8ToAnsi(utf8);
}
