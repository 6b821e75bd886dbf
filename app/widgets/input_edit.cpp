// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/input_edit.h"

#include "app/handler_guard.h"
#include "app/virtual_keys.h"

#include <QKeyEvent>
#include <limits>

TInputEdit::TInputEdit(QWidget* parent) : QLineEdit(parent) {
    // No length limit (the default would cut the text at 32767 characters).
    setMaxLength(std::numeric_limits<int>::max());
}

void TInputEdit::keyPressEvent(QKeyEvent* event) {
    quint16 key = VirtualKeyFromQt(event->key());
    if (key != 0 && OnKeyDown) {
        RunGuarded([&] { OnKeyDown(key, event->modifiers()); });
        if (key == 0) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}
