// Drives modal dialogs through their widgets while they run: each dialog that opens gets the
// next queued step (keys, clicks), run from its own event loop once it shows.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;

class TDialogDriver : public QObject {
  public:
    using TStep = std::function<void(QDialog&)>;

    // With confirmAll, every dialog without a queued step is confirmed with Enter; otherwise
    // such a dialog counts as unexpected and is closed with Esc.
    explicit TDialogDriver(bool confirmAll = false);
    ~TDialogDriver() override;

    TDialogDriver& Then(TStep step);

    std::vector<QString> Seen; // captions of the dialogs that opened, in order
    int Unexpected = 0;        // dialogs that opened with no step for them
    int Stuck = 0;             // dialogs a step left open; closed with Rejected
    size_t Pending() const { return FSteps.size(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::deque<TStep> FSteps;
    bool FConfirmAll;
};

// Steps and the pieces they are made of.
TDialogDriver::TStep PressKey(Qt::Key key);                // to the focused control
TDialogDriver::TStep ClickButton(const char* captionUtf8); // a push button by caption
TDialogDriver::TStep CloseBox();                           // the caption bar's close box
TDialogDriver::TStep ClickItem(int position);              // a radio item, then nothing
TDialogDriver::TStep Both(TDialogDriver::TStep a, TDialogDriver::TStep b);
TDialogDriver::TStep TypeText(const char* utf8); // key presses with text

void SendKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
void SendText(QWidget* target, const QString& text);
QWidget* FocusIn(QDialog& dialog);
QAbstractButton* ButtonByCaption(QDialog& dialog, const char* captionUtf8);
std::vector<QAbstractButton*> RadioItems(QDialog& dialog);
int CheckedItem(QDialog& dialog); // -1 when none
QLineEdit* KeywordBox(QDialog& dialog);
QComboBox* ThemeList(QDialog& dialog);
