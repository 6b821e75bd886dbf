// The options dialog: the computer's knowledge, keyword highlighting, traditional input and
// the time limit of a turn. Confirmed options are saved in the user's settings file and
// take effect when the next game starts.
#include "app/message_box.h"
#include "app/settings_notice.h"
#include "app/uMain.h"
#include "config/settings.h"
#include "dialogs/dialog_frame.h"
#include "game/options_values.h"
#include "store/text_cp936.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace {

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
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
    highlight->setGeometry(30, 138, 120, 24);
    highlight->setChecked(FOptions.HighlightKeyword);

    auto* traditional = new QCheckBox(Q("繁体输入"), dialog.get());
    traditional->setObjectName("TraditionalInput");
    traditional->setGeometry(170, 138, 120, 24);
    traditional->setChecked(FOptions.TraditionalInput);

    auto* limitLabel = new QLabel(Q("限时："), dialog.get());
    limitLabel->setGeometry(30, 178, 50, 24);
    auto* limit = new QComboBox(dialog.get());
    limit->setObjectName("TurnTimeLimit");
    limit->setGeometry(80, 176, 120, 26);
    limitLabel->setBuddy(limit);
    for (int32_t seconds : kTurnTimeLimits) {
        limit->addItem(seconds == 0 ? Q("不限时") : QString::number(seconds) + Q(" 秒"), seconds);
    }
    const int at = limit->findData(FOptions.TurnTimeLimitSeconds);
    limit->setCurrentIndex(at < 0 ? 0 : at);

    AddDialogButtons(*dialog, "确定", 80, 170, 230);
    if (!RunSetupDialog(*dialog)) {
        return false;
    }

    TGameOptions chosen = FOptions;
    const int levelId = level->checkedId();
    chosen.ComputerLevel = levelId == 1   ? TComputerLevel::Practiced
                           : levelId == 2 ? TComputerLevel::Beginner
                                          : TComputerLevel::Erudite;
    chosen.HighlightKeyword = highlight->isChecked();
    chosen.TraditionalInput = traditional->isChecked();
    chosen.TurnTimeLimitSeconds = limit->currentData().toInt();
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
