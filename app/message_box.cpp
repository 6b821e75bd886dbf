// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/message_box.h"

#include "app/keyboard_return.h"
#include "app/qtext.h"

#include <QMessageBox>

void ShowQtMessageBox(const TMessageBoxCall& call) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (call.Icon) {
    case TMsgIcon::Error:
        icon = QMessageBox::Critical;
        break;
    case TMsgIcon::Warning:
        icon = QMessageBox::Warning;
        break;
    case TMsgIcon::Information:
        icon = QMessageBox::Information;
        break;
    case TMsgIcon::None:
        break;
    }
    QMessageBox box(icon, AnsiToQString(call.Caption), AnsiToQString(call.Text), QMessageBox::Ok);
    const TKeyboardReturn keyboard;
    box.exec();
}
