// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/label.h"

#include "app/handler_guard.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <climits>

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
}

void TLabel::SetTransparent(bool transparent) {
    setAutoFillBackground(!transparent);
}

void TLabel::mousePressEvent(QMouseEvent* event) {
    if (!OnClick) {
        QLabel::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        FPressed = true;
    }
    event->accept();
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (!OnClick) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    const bool wasPressed = FPressed;
    FPressed = false;
    event->accept();
    if (wasPressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()) && isEnabled()) {
        RunGuarded(OnClick);
    }
}

void TLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!OnClick) {
        QLabel::mouseDoubleClickEvent(event);
        return;
    }
    // The second press of a double click starts no click of its own: the first one counted.
    event->accept();
}

int WrappedTextHeight(const QLabel* label, int width) {
    int flags = static_cast<int>(label->alignment());
    if (label->wordWrap()) {
        flags |= Qt::TextWordWrap;
    }
    const QFontMetrics metrics(label->font());
    return metrics.boundingRect(QRect(0, 0, width, INT_MAX / 2), flags, label->text()).height();
}
