// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/dialogs/dialog_driver.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

TDialogDriver::TDialogDriver(bool confirmAll) : FConfirmAll(confirmAll) {
    qApp->installEventFilter(this);
}

TDialogDriver::~TDialogDriver() {
    qApp->removeEventFilter(this);
}

TDialogDriver& TDialogDriver::Then(TStep step) {
    FSteps.push_back(std::move(step));
    return *this;
}

bool TDialogDriver::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        // Message boxes are recorded by the tests, not driven.
        if (dialog != nullptr && dialog->isWindow() &&
            qobject_cast<QMessageBox*>(dialog) == nullptr) {
            Seen.push_back(dialog->windowTitle());
            TStep step;
            if (!FSteps.empty()) {
                step = std::move(FSteps.front());
                FSteps.pop_front();
            } else if (FConfirmAll) {
                step = PressKey(Qt::Key_Return);
            } else {
                ++Unexpected;
                step = PressKey(Qt::Key_Escape);
            }
            // Runs once the dialog's own event loop is going.
            QPointer<QDialog> target(dialog);
            QTimer::singleShot(0, dialog, [this, target, step] {
                if (target) {
                    // As a window manager would, the new dialog becomes the active window.
                    target->activateWindow();
                    (void)QTest::qWaitForWindowActive(target);
                }
                if (target) {
                    step(*target);
                }
                // A step that missed its button must not leave the test waiting forever.
                if (target && target->isVisible()) {
                    ++Stuck;
                    target->reject();
                }
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

QWidget* FocusIn(QDialog& dialog) {
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus->window() == &dialog) {
        return focus;
    }
    return dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
}

void SendKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods) {
    QTest::keyClick(target, key, mods);
}

void SendText(QWidget* target, const QString& text) {
    // One key press per character, carrying the character as its text, as a keyboard or an
    // input method without composition delivers it.
    for (QChar ch : text) {
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

QAbstractButton* ButtonByCaption(QDialog& dialog, const char* captionUtf8) {
    const QString caption = QString::fromUtf8(captionUtf8);
    for (auto* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->text() == caption) {
            return button;
        }
    }
    return nullptr;
}

std::vector<QAbstractButton*> RadioItems(QDialog& dialog) {
    std::vector<QAbstractButton*> items;
    for (auto* item : dialog.findChildren<QRadioButton*>()) {
        items.push_back(item);
    }
    // In the order they stand, top to bottom.
    std::sort(items.begin(), items.end(),
              [](QAbstractButton* a, QAbstractButton* b) { return a->y() < b->y(); });
    return items;
}

int CheckedItem(QDialog& dialog) {
    const auto items = RadioItems(dialog);
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->isChecked()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QLineEdit* KeywordBox(QDialog& dialog) {
    return dialog.findChild<QLineEdit*>();
}

QComboBox* ThemeList(QDialog& dialog) {
    return dialog.findChild<QComboBox*>();
}

TDialogDriver::TStep PressKey(Qt::Key key) {
    return [key](QDialog& dialog) { SendKey(FocusIn(dialog), key); };
}

TDialogDriver::TStep ClickButton(const char* captionUtf8) {
    return [captionUtf8](QDialog& dialog) {
        QAbstractButton* button = ButtonByCaption(dialog, captionUtf8);
        if (button != nullptr) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    };
}

TDialogDriver::TStep CloseBox() {
    return [](QDialog& dialog) { dialog.close(); };
}

TDialogDriver::TStep ClickItem(int position) {
    return [position](QDialog& dialog) {
        const auto items = RadioItems(dialog);
        if (position >= 0 && position < static_cast<int>(items.size())) {
            QTest::mouseClick(items[static_cast<size_t>(position)], Qt::LeftButton);
        }
    };
}

TDialogDriver::TStep Both(TDialogDriver::TStep a, TDialogDriver::TStep b) {
    return [a, b](QDialog& dialog) {
        a(dialog);
        b(dialog);
    };
}

TDialogDriver::TStep TypeText(const char* utf8) {
    return [utf8](QDialog& dialog) { SendText(FocusIn(dialog), QString::fromUtf8(utf8)); };
}
