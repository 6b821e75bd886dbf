// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/load_input_block.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

TLoadInputBlock::TLoadInputBlock(QWidget* window) : FWindow(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

TLoadInputBlock::~TLoadInputBlock() {
    QCoreApplication::instance()->removeEventFilter(this);
    if (FCloseDeferred && FWindow) {
        // After the caller has finished with the loaded poems, not in the middle of it.
        QMetaObject::invokeMethod(FWindow, "close", Qt::QueuedConnection);
    }
}

bool TLoadInputBlock::BelongsToWindow(QObject* object) const {
    // Shortcuts and actions are not widgets: judge them by the widget they live in.
    for (QObject* o = object; o != nullptr; o = o->parent()) {
        if (o->isWidgetType()) {
            return static_cast<QWidget*>(o)->window() == FWindow;
        }
    }
    return false;
}

bool TLoadInputBlock::eventFilter(QObject* watched, QEvent* event) {
    if (!FWindow) {
        return false;
    }
    if (event->type() == QEvent::Close && watched == FWindow) {
        // Ignored, so the window stays; it closes when the load is over.
        event->ignore();
        FCloseDeferred = true;
        return true;
    }
    if (IsUserInput(event->type()) && BelongsToWindow(watched)) {
        event->accept();
        return true;
    }
    return false;
}
