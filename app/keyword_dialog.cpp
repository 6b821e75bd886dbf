// The keyword dialog: sets the keyword of the keyword rule and starts a game with it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialog_frame.h"
#include "app/handler_guard.h"
#include "app/keyword_edit.h"
#include "app/message_box.h"
#include "app/qtext.h"
#include "app/uMain.h"
#include "app/view_rules/keyword_limit.h"

#include "game/traditional_input.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// The keyword as typed, or its simplified form when traditional input is on and the typed
// character occurs in no sentence of the poems (風 gives 风; 乾, found in 乾坤, stays).
// The keyword is for the game the dialog starts, so the options as chosen apply, not those
// of the game in progress.
std::string KeywordForm(const TGameOptions& options, const TPoemIndex& index,
                        const QString& typed) {
    const std::string asTyped = TrimBytes(QStringToAnsi(typed));
    if (!options.TraditionalInput || asTyped.empty()) {
        return asTyped;
    }
    const QByteArray utf8 = typed.toUtf8();
    const std::string simplified = TrimBytes(Utf8ToAnsi(
        SimplifiedUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())))));
    return PreferredKeywordForm(asTyped, simplified, [&index](const std::string& keyword) {
        return !index.SentencesWithChar(keyword).empty();
    });
}

// 双字: each character on its own, so that one traditional character is simplified
// whatever the other one is.
std::string KeywordsForm(const TGameOptions& options, const TPoemIndex& index,
                         const QString& typed) {
    const QString trimmed = typed.trimmed();
    std::string keywords;
    for (qsizetype i = 0; i < trimmed.size();) {
        const qsizetype len = trimmed.at(i).isHighSurrogate() && i + 1 < trimmed.size() ? 2 : 1;
        keywords += KeywordForm(options, index, trimmed.mid(i, len));
        i += len;
    }
    return keywords;
}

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
    const TPlayKind kind = FOptions.PlayKind;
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
            const std::string keyword = kind == TPlayKind::TwoKeywords
                                            ? KeywordsForm(FOptions, FPoemIndex, edit->text())
                                            : KeywordForm(FOptions, FPoemIndex, edit->text());
            if (keyword.empty()) {
                ShowMessageBox(Ansi("请输入关键字！"), Ansi(kAppTitleUtf8), TMsgIcon::None);
                return;
            }
            if (!KeywordSuitsPlay(keyword, kind)) {
                ShowMessageBox(Ansi("双字飞花令请输入两个不同的字！"), Ansi(kAppTitleUtf8),
                               TMsgIcon::None);
                return;
            }
            FKeyword = keyword;
            FTheme.clear();
            FKeywordMode = true;
        }
    }
    // Also after Cancel: leaving the dialog with a keyword in force starts a new game with it.
    if (FKeywordMode && KeywordSuitsPlay(FKeyword, kind)) {
        StartGame();
    }
}
