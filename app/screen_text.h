// Screen updates that tolerate a screen not built yet.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/qtext.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

inline void SetCaption(QLabel* label, const std::string& ansi) {
    if (label != nullptr) {
        label->setText(AnsiToQString(ansi));
    }
}

inline void SetEnabledIfBuilt(QWidget* widget, bool enabled) {
    if (widget != nullptr) {
        widget->setEnabled(enabled);
    }
}
