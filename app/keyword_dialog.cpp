// The keyword dialog: sets the keyword of the keyword rule and starts a game with it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialog_frame.h"
#include "app/handler_guard.h"
#include "app/keyword_edit.h"
#include "app/message_box.h"
#include "app/qtext.h"
#include "app/uMain.h"
#include "app/view_rules/keyword_limit.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const char* KeywordPromptUtf8(TPlayKind kind) {
    switch (kind) {
    case TPlayKind::Place:
        return "请输入一个关键字，诗句须依次在第 1 至第 7 个字用它：";
    case TPlayKind::TwoKeywords:
        return "请输入两个关键字，所有诗句必须同时包含这两个字：";
    case TPlayKind::Plain:
        break;
    }
    return "请输入一个关键字，所有诗句必须包含此字：";
}

} // namespace

void TfrmMain::AskKeyword() {
    const TPlayKind kind = Setup().FOptions.PlayKind;
    {
        auto dialog = MakeSetupDialog("设置飞花令关键字", 360, 170);
        auto* prompt = new QLabel(QString::fromUtf8(KeywordPromptUtf8(kind)), dialog.get());
        prompt->setObjectName("PromptLabel");
        prompt->setGeometry(20, 20, 320, 36);
        prompt->setWordWrap(true);
        prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        prompt->setFont(DialogKaiFont(12));

        // Starts empty, not with the current keyword; it is the first control to take the
        // focus, so typing goes straight into it.
        auto* edit = new QLineEdit(dialog.get());
        edit->setObjectName("KeywordEdit");
        edit->setGeometry(60, 68, 240, 30);
        edit->setFont(DialogKaiFont(16));
        edit->setValidator(new TAnsiLimitValidator(
            kind == TPlayKind::TwoKeywords ? kTwoKeywordsMaxBytes : kKeywordMaxBytes, edit));
        edit->setFocus();

        AddDialogButtons(*dialog, "开始", 90, 190, 115);
        if (RunSetupDialog(*dialog)) {
            const QByteArray typed = edit->text().toUtf8();
            switch (FSession.ChooseKeyword(
                std::string_view(typed.constData(), static_cast<size_t>(typed.size())))) {
            case TKeywordChoice::Empty:
                ShowMessageBox(Ansi("请输入关键字！"), Ansi(kAppTitleUtf8), TMsgIcon::None);
                return;
            case TKeywordChoice::NotTwoDistinct:
                ShowMessageBox(Ansi("双字飞花令请输入两个不同的字！"), Ansi(kAppTitleUtf8),
                               TMsgIcon::None);
                return;
            case TKeywordChoice::Accepted:
                break;
            }
        }
    }
    // Also after Cancel: leaving the dialog with a keyword in force starts a new game with it.
    if (FSession.KeywordReady()) {
        StartGame();
    }
}
