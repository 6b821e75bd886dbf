// The theme dialog: chooses one of the eight themes and starts a game with it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialog_frame.h"
#include "app/qtext.h"
#include "app/uMain.h"
#include "game/sentence_tests.h"

#include <QComboBox>
#include <QLabel>

void TfrmMain::AskTheme() {
    {
        auto dialog = MakeSetupDialog("选择飞花令主题", 360, 220);
        auto* prompt =
            new QLabel(QString::fromUtf8("请选择一个主题，诗句须与主题相关："), dialog.get());
        prompt->setObjectName("PromptLabel");
        prompt->setGeometry(20, 20, 320, 18);
        prompt->setWordWrap(false);
        prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        prompt->setFont(DialogKaiFont(12));

        // A drop-down list that takes no typed text; always opens on the first theme.
        auto* list = new QComboBox(dialog.get());
        list->setObjectName("ThemeList");
        list->setEditable(false);
        list->setGeometry(30, 55, 300, 28);
        list->setFont(DialogKaiFont(13));
        // Each item begins with the theme's name; the whole item text is the theme.
        for (const TThemeRow& row : ThemeTable()) {
            list->addItem(QString::fromUtf8(row.CaptionUtf8));
        }
        list->setCurrentIndex(0);
        list->setFocus();

        AddDialogButtons(*dialog, "开始", 90, 190, 130);
        if (RunSetupDialog(*dialog) && list->currentIndex() >= 0) {
            FSession.ChooseTheme(QStringToAnsi(list->currentText()));
        }
    }
    // Also after Cancel: leaving the dialog with a theme in force starts a new game with it.
    if (FSession.ThemeReady()) {
        StartGame();
    }
}
