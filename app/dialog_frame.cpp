// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialog_frame.h"

#include "app/keyboard_return.h"

#include "app/fonts.h"
#include "app/view_rules/radio_group_layout.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

namespace {

// A Windows radio button reacts to a click anywhere on its rectangle, not only on the
// indicator and the text.
class TGroupRadioButton : public QRadioButton {
  public:
    using QRadioButton::QRadioButton;

  protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace

std::unique_ptr<QDialog> MakeSetupDialog(const char* captionUtf8, int clientWidth,
                                         int clientHeight) {
    auto dialog = std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::WindowTitleHint |
                                                         Qt::WindowSystemMenuHint |
                                                         Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(QString::fromUtf8(captionUtf8));
    dialog->setFixedSize(clientWidth, clientHeight);
    dialog->setModal(true);
    return dialog;
}

TDialogButtons AddDialogButtons(QDialog& dialog, const char* confirmUtf8, int confirmLeft,
                                int cancelLeft, int top) {
    TDialogButtons buttons;
    buttons.Confirm = new QPushButton(QString::fromUtf8(confirmUtf8), &dialog);
    buttons.Confirm->setObjectName("ConfirmButton");
    buttons.Confirm->setGeometry(confirmLeft, top, 80, 30);
    buttons.Confirm->setDefault(true);
    QObject::connect(buttons.Confirm, &QPushButton::clicked, &dialog, &QDialog::accept);

    buttons.Cancel = new QPushButton(QString::fromUtf8("取消"), &dialog);
    buttons.Cancel->setObjectName("CancelButton");
    buttons.Cancel->setGeometry(cancelLeft, top, 80, 30);
    // Esc and the close box already reject a QDialog; the button does the same.
    QObject::connect(buttons.Cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return buttons;
}

QButtonGroup* AddChoiceGroup(QDialog& dialog, const char* captionUtf8, const QRect& geometry,
                             const std::vector<const char*>& itemsUtf8, int selected) {
    auto* box = new QGroupBox(QString::fromUtf8(captionUtf8), &dialog);
    box->setObjectName("ChoiceGroup");
    box->setGeometry(geometry);
    auto* group = new QButtonGroup(box);
    group->setExclusive(true);

    const int textHeight = QFontMetrics(box->font()).height();
    const auto rects = RadioGroupItemRects(geometry.width(), geometry.height(),
                                           static_cast<int>(itemsUtf8.size()), 1, textHeight);
    for (size_t i = 0; i < itemsUtf8.size(); ++i) {
        auto* item = new TGroupRadioButton(QString::fromUtf8(itemsUtf8[i]), box);
        item->setGeometry(rects[i].Left, rects[i].Top, rects[i].Width, rects[i].Height);
        group->addButton(item, static_cast<int>(i));
    }
    // One item is always selected, also when the caller's value is out of range.
    QAbstractButton* checked = group->button(selected);
    if (checked == nullptr) {
        checked = group->button(0);
    }
    if (checked != nullptr) {
        checked->setChecked(true);
        // The group takes the focus on its checked item, so arrow keys move the choice.
        checked->setFocus();
    }
    return group;
}

QFont DialogKaiFont(int points) {
    return ScreenFont(points);
}

bool RunSetupDialog(QDialog& dialog) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The whole window, caption bar and border included, as far as the platform tells
        // them before the window is shown.
        (void)dialog.winId();
        const QMargins frame =
            dialog.windowHandle() != nullptr ? dialog.windowHandle()->frameMargins() : QMargins();
        const QRect outer = dialog.rect().marginsAdded(frame);
        // move() places the outer top left corner.
        dialog.move(screen->geometry().center() - (outer.center() - outer.topLeft()));
    }
    const TKeyboardReturn keyboard;
    return dialog.exec() == QDialog::Accepted;
}
