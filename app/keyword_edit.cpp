// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyword_edit.h"

#include "app/handler_guard.h"
#include "app/view_rules/keyword_limit.h"

TAnsiLimitValidator::TAnsiLimitValidator(std::size_t maxBytes, QObject* parent)
    : QValidator(parent), FMaxBytes(maxBytes) {}

QValidator::State TAnsiLimitValidator::validate(QString& input, int& pos) const {
    // Called from inside the edit's event handling: an exception must not unwind through it.
    State state = Invalid;
    RunGuarded([&] { state = Limit(input, pos); });
    return state;
}

QValidator::State TAnsiLimitValidator::Limit(QString& input, int& pos) const {
    const auto limited =
        LimitAnsiEdit(FAccepted.toStdU16String(), input.toStdU16String(), FMaxBytes);
    if (!limited) {
        return Invalid;
    }
    const QString text = QString::fromStdU16String(limited->Text);
    if (text != input) {
        input = text;
        pos = static_cast<int>(limited->Cursor);
    }
    FAccepted = input;
    return Acceptable;
}
