// The options dialog: the computer's knowledge, keyword highlighting, traditional input, the
// offer of the nearest line, the time limit of a turn and the players' names for taking turns
// (kept for this run only). Confirmed options are saved in the user's settings file and take
// effect when the next game starts.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialog_frame.h"
#include "app/message_box.h"
#include "app/settings_notice.h"
#include "app/uMain.h"
#include "config/settings.h"
#include "game/options_values.h"
#include "store/text_cp936.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// 轮流对诗: up to four names of the players at the machine, in turn order. Empty names are
// left out; with fewer than two the game is the single player's. True when confirmed.
bool EditPlayerNames(std::array<std::string, 4>& names) {
    auto dialog = MakeSetupDialog("轮流对诗", 280, 250);
    auto* caption = new QLabel(Q("玩家姓名（两人以上轮流作答，留空为单人）："), dialog.get());
    caption->setGeometry(15, 10, 260, 24);
    caption->setWordWrap(true);
    QLineEdit* edits[4] = {};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(Q("玩家") + QString::number(i + 1) + Q("："), dialog.get());
        label->setGeometry(30, 45 + i * 36, 60, 26);
        edits[i] = new QLineEdit(dialog.get());
        edits[i]->setObjectName(QString("PlayerName%1").arg(i + 1));
        edits[i]->setGeometry(95, 45 + i * 36, 150, 26);
        edits[i]->setMaxLength(8);
        edits[i]->setText(QString::fromStdU16String(AnsiToWide(names[static_cast<size_t>(i)])));
        label->setBuddy(edits[i]);
    }
    AddDialogButtons(*dialog, "确定", 45, 155, 200);
    if (!RunSetupDialog(*dialog)) {
        return false;
    }
    for (size_t i = 0; i < 4; ++i) {
        names[i] = TrimBytes(WideToAnsi(edits[i]->text().toStdU16String()));
    }
    return true;
}

} // namespace

bool TfrmMain::EditOptions() {
    auto dialog = MakeSetupDialog("选项", 320, 280);
    QButtonGroup* level = AddChoiceGroup(
        *dialog, "电脑水平：", QRect(20, 15, 280, 110),
        {"博学（熟知所有诗词）", "熟读（熟知最有名的五分之一）", "初学（只知最有名的二十分之一）"},
        static_cast<int>(FOptions.ComputerLevel));

    auto* highlight = new QCheckBox(Q("突出关键字"), dialog.get());
    highlight->setObjectName("HighlightKeyword");
    highlight->setGeometry(30, 136, 120, 24);
    highlight->setChecked(FOptions.HighlightKeyword);

    auto* traditional = new QCheckBox(Q("繁体输入"), dialog.get());
    traditional->setObjectName("TraditionalInput");
    traditional->setGeometry(170, 136, 120, 24);
    traditional->setChecked(FOptions.TraditionalInput);

    auto* suggest = new QCheckBox(Q("纠错提示"), dialog.get());
    suggest->setObjectName("SuggestCorrection");
    suggest->setGeometry(30, 164, 120, 24);
    suggest->setToolTip(Q("找不到的诗句只差一个字时，提示最接近的一句"));
    suggest->setChecked(FOptions.SuggestCorrection);

    auto* limitLabel = new QLabel(Q("限时："), dialog.get());
    limitLabel->setGeometry(30, 198, 50, 24);
    auto* limit = new QComboBox(dialog.get());
    limit->setObjectName("TurnTimeLimit");
    limit->setGeometry(80, 196, 120, 26);
    limitLabel->setBuddy(limit);
    for (int32_t seconds : kTurnTimeLimits) {
        limit->addItem(seconds == 0 ? Q("不限时") : QString::number(seconds) + Q(" 秒"), seconds);
    }
    const int at = limit->findData(FOptions.TurnTimeLimitSeconds);
    limit->setCurrentIndex(at < 0 ? 0 : at);

    // The names are chosen in a dialog of their own, kept here until this one is confirmed.
    std::array<std::string, 4> names = FOptions.PlayerNames;
    auto* players = new QPushButton(Q("轮流对诗…"), dialog.get());
    players->setObjectName("PlayerNames");
    players->setGeometry(210, 196, 90, 26);
    players->setAutoDefault(false);
    QObject::connect(players, &QPushButton::clicked, dialog.get(),
                     [&names] { EditPlayerNames(names); });

    // 全班对诗 goes on from here once the options are taken.
    bool classRound = false;
    auto* classButton = new QPushButton(Q("全班对诗…"), dialog.get());
    classButton->setObjectName("ClassRound");
    classButton->setGeometry(210, 164, 90, 26);
    classButton->setAutoDefault(false);
    QDialog* frame = dialog.get();
    QObject::connect(classButton, &QPushButton::clicked, frame, [&classRound, frame] {
        classRound = true;
        frame->accept();
    });

    AddDialogButtons(*dialog, "确定", 80, 170, 230);
    if (!RunSetupDialog(*dialog)) {
        return false;
    }
    if (classRound) {
        QTimer::singleShot(0, this, [this] { OpenClassRound(); });
    }

    TGameOptions chosen = FOptions;
    const int levelId = level->checkedId();
    chosen.ComputerLevel = levelId == 1   ? TComputerLevel::Practiced
                           : levelId == 2 ? TComputerLevel::Beginner
                                          : TComputerLevel::Erudite;
    chosen.HighlightKeyword = highlight->isChecked();
    chosen.TraditionalInput = traditional->isChecked();
    chosen.TurnTimeLimitSeconds = limit->currentData().toInt();
    chosen.PlayerNames = names;
    chosen.SuggestCorrection = suggest->isChecked();
    FOptions = chosen;

    std::string error;
    std::string keptBrokenAs;
    if (!WriteUserSection(kOptionsSection, OptionsToValues(FOptions), error, &keptBrokenAs)) {
        // The options still hold for this run; only remembering them failed.
        ShowMessageBox(Utf8ToAnsi("选项未能保存，本次运行仍然有效。\n") + Utf8ToAnsi(error),
                       Utf8ToAnsi("选项"), TMsgIcon::Warning);
    } else if (!keptBrokenAs.empty()) {
        ReportKeptBrokenSettings(UserSettingsPath(), keptBrokenAs);
    }
    return true;
}
