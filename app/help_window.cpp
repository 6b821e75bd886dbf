// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/help_window.h"

#include "app/dialog_frame.h"
#include "app/fonts.h"
#include "app/help_text.h"
#include "app/qtext.h"
#include "app/widgets/colors.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The text keeps the focus, so the arrow and page keys scroll it; Enter, which a read-only
// text would swallow, closes the window as the default button would.
class TEnterCloses : public QObject {
  public:
    explicit TEnterCloses(QDialog& dialog) : QObject(&dialog), FDialog(dialog) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                FDialog.accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QDialog& FDialog;
};

constexpr int kWidth = 600;
constexpr int kHeight = 620;

} // namespace

void ShowHelpWindow() {
    auto dialog = MakeSetupDialog("帮助", kWidth, kHeight);

    auto* text = new QPlainTextEdit(dialog.get());
    text->setObjectName("HelpText");
    text->setGeometry(15, 15, kWidth - 30, kHeight - 70);
    text->setReadOnly(true);
    text->setFont(ScreenFont(12));
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The colours of the history box: the game's paper and ink.
    SetControlColor(text, TColorToQColor(16117992));
    SetFontColor(text, TColorToQColor(7740));
    text->setPlainText(AnsiToQString(HelpText()));
    text->installEventFilter(new TEnterCloses(*dialog));

    auto* close = new QPushButton(QString::fromUtf8("关闭"), dialog.get());
    close->setObjectName("ConfirmButton");
    close->setGeometry((kWidth - 80) / 2, kHeight - 45, 80, 30);
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, dialog.get(), &QDialog::accept);

    text->setFocus();
    // Esc and the close box reject the dialog; either way it is closed.
    (void)RunSetupDialog(*dialog);
}
