// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/message_box.h"

#include "app/keyboard_return.h"
#include "app/qtext.h"

#include <QMessageBox>

namespace {
TMessageBoxSink& Sink() {
    static TMessageBoxSink sink;
    return sink;
}
} // namespace

void SetMessageBoxSink(TMessageBoxSink sink) {
    Sink() = std::move(sink);
}

void ShowMessageBox(const std::string& Text, const std::string& Caption, TMsgIcon Icon) {
    if (Sink()) {
        Sink()(TMessageBoxCall{Text, Caption, Icon});
        return;
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (Icon) {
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
    QMessageBox box(icon, AnsiToQString(Caption), AnsiToQString(Text), QMessageBox::Ok);
    const TKeyboardReturn keyboard;
    box.exec();
}
