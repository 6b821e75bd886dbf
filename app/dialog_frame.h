// What every setup dialog shares: the frame (no owner, fixed size, a close box and nothing
// else on the caption bar, centred on the screen), the confirm and cancel buttons, the radio
// group and the Kai face of the keyword and theme dialogs.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>
#include <memory>
#include <vector>

class QButtonGroup;
class QPushButton;

// A dialog with the given caption and client size. The caller owns it, so it goes whenever
// the caller's scope ends, also when an exception passes.
std::unique_ptr<QDialog> MakeSetupDialog(const char* captionUtf8, int clientWidth,
                                         int clientHeight);

struct TDialogButtons {
    QPushButton* Confirm = nullptr; // default button: Enter; closes with Accepted
    QPushButton* Cancel = nullptr;  // "取消": Esc; closes with Rejected
};

// The two 80 x 30 buttons side by side at the same top.
TDialogButtons AddDialogButtons(QDialog& dialog, const char* confirmUtf8, int confirmLeft,
                                int cancelLeft, int top);

// A one-column radio group with its caption; the item at `selected` starts checked. The
// group's ids are the items' positions.
QButtonGroup* AddChoiceGroup(QDialog& dialog, const char* captionUtf8, const QRect& geometry,
                             const std::vector<const char*>& itemsUtf8, int selected);

// "楷体_GB2312" at a size in points, designed at 96 dots per inch.
QFont DialogKaiFont(int points);

// Shows the dialog modally, centred on the screen; true when it closed with OK.
bool RunSetupDialog(QDialog& dialog);
