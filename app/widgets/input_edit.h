// The single-line edit of the input area: its key presses go to a key-down handler first.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QtGlobal>
#include <functional>

class TInputEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit TInputEdit(QWidget* parent);

    // Gets each key press as a virtual-key code; setting the code to 0 consumes the key, so
    // the edit never sees it. The window's own key preview has already run by then.
    std::function<void(quint16& Key, Qt::KeyboardModifiers Shift)> OnKeyDown;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};
