// The options dialog: the computer's knowledge, keyword highlighting, traditional input, the
// offer of the nearest line, other readings, 玩法, the time limit of a turn and the players'
// names and teams for taking turns (kept for this run only). Confirmed options are saved in the
// user's settings file and take effect when the next game starts.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialog_frame.h"
#include "app/handler_guard.h"
#include "app/message_box.h"
#include "app/settings_notice.h"
#include "app/uMain.h"
#include "config/settings.h"
#include "game/game_texts.h"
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

// 轮流对诗: up to four names of the players at the machine, in turn order, and whether they
// play in two teams (and the teams' names). Empty names are left out; with fewer than two the
// game is the single player's. Teams need a player on each side: the dialog says so and opens
// again with what was typed. True when confirmed.
struct TPlayersSetup {
    std::array<std::string, 4> Names;
    bool Teams = false;
    std::array<uint8_t, 4> PlayerTeams{};
    std::array<std::string, 2> TeamNames;
};

QString AnsiQ(const std::string& ansi) {
    return QString::fromStdU16String(AnsiToWide(ansi));
}

std::string TrimmedAnsi(const QLineEdit* edit) {
    return TrimBytes(WideToAnsi(edit->text().toStdU16String()));
}

// Empty when the setup can be played; otherwise what is wrong (UTF-8).
const char* PlayersSetupProblem(const TPlayersSetup& setup) {
    if (!setup.Teams) {
        return nullptr;
    }
    bool side[2] = {false, false};
    for (size_t i = 0; i < setup.Names.size(); ++i) {
        if (!setup.Names[i].empty()) {
            side[setup.PlayerTeams[i] == 1 ? 1 : 0] = true;
        }
    }
    if (!side[0] || !side[1]) {
        return "分队时两队各需至少一名玩家。";
    }
    const std::string a = setup.TeamNames[0].empty() ? DefaultTeamName(0) : setup.TeamNames[0];
    const std::string b = setup.TeamNames[1].empty() ? DefaultTeamName(1) : setup.TeamNames[1];
    if (a == b) {
        return "两队的队名不能相同。";
    }
    return nullptr;
}

bool EditPlayersOnce(TPlayersSetup& setup) {
    auto dialog = MakeSetupDialog("轮流对诗", 340, 280);
    auto* caption = new QLabel(Q("玩家姓名（两人以上轮流作答，留空为单人）："), dialog.get());
    caption->setGeometry(15, 10, 310, 24);
    caption->setWordWrap(true);
    QLineEdit* edits[4] = {};
    QComboBox* teams[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto at = static_cast<size_t>(i);
        auto* label = new QLabel(Q("玩家") + QString::number(i + 1) + Q("："), dialog.get());
        label->setGeometry(20, 45 + i * 36, 60, 26);
        edits[i] = new QLineEdit(dialog.get());
        edits[i]->setObjectName(QString("PlayerName%1").arg(i + 1));
        edits[i]->setGeometry(80, 45 + i * 36, 130, 26);
        edits[i]->setMaxLength(8);
        edits[i]->setText(AnsiQ(setup.Names[at]));
        label->setBuddy(edits[i]);
        teams[i] = new QComboBox(dialog.get());
        teams[i]->setObjectName(QString("PlayerTeam%1").arg(i + 1));
        teams[i]->setGeometry(220, 45 + i * 36, 100, 26);
        teams[i]->addItem(Q("甲队"));
        teams[i]->addItem(Q("乙队"));
        teams[i]->setCurrentIndex(setup.PlayerTeams[at] == 1 ? 1 : 0);
    }
    auto* split = new QCheckBox(Q("分两队"), dialog.get());
    split->setObjectName("Teams");
    split->setGeometry(20, 192, 80, 24);
    split->setChecked(setup.Teams);
    auto* teamLabel = new QLabel(Q("队名："), dialog.get());
    teamLabel->setGeometry(110, 192, 45, 24);
    QLineEdit* teamNames[2] = {};
    for (int t = 0; t < 2; ++t) {
        teamNames[t] = new QLineEdit(dialog.get());
        teamNames[t]->setObjectName(QString("TeamName%1").arg(t + 1));
        teamNames[t]->setGeometry(155 + t * 85, 190, 80, 26);
        teamNames[t]->setMaxLength(6);
        teamNames[t]->setPlaceholderText(AnsiQ(DefaultTeamName(t)));
        teamNames[t]->setText(AnsiQ(setup.TeamNames[static_cast<size_t>(t)]));
    }
    // The team lists name the teams as given; without teams they are greyed out.
    const auto follow = [&] {
        for (int t = 0; t < 2; ++t) {
            const QString name = teamNames[t]->text().trimmed().isEmpty()
                                     ? teamNames[t]->placeholderText()
                                     : teamNames[t]->text().trimmed();
            for (QComboBox* combo : teams) {
                combo->setItemText(t, name);
            }
        }
        for (QComboBox* combo : teams) {
            combo->setEnabled(split->isChecked());
        }
        teamNames[0]->setEnabled(split->isChecked());
        teamNames[1]->setEnabled(split->isChecked());
    };
    follow();
    QObject::connect(split, &QCheckBox::toggled, dialog.get(), follow);
    for (QLineEdit* edit : teamNames) {
        QObject::connect(edit, &QLineEdit::textChanged, dialog.get(), follow);
    }
    AddDialogButtons(*dialog, "确定", 70, 190, 235);
    if (!RunSetupDialog(*dialog)) {
        return false;
    }
    for (size_t i = 0; i < 4; ++i) {
        setup.Names[i] = TrimmedAnsi(edits[i]);
        setup.PlayerTeams[i] = static_cast<uint8_t>(teams[i]->currentIndex() == 1 ? 1 : 0);
    }
    setup.Teams = split->isChecked();
    setup.TeamNames = {TrimmedAnsi(teamNames[0]), TrimmedAnsi(teamNames[1])};
    return true;
}

bool EditPlayerNames(TPlayersSetup& chosen, const TMessageBoxSink& boxes) {
    TPlayersSetup setup = chosen;
    while (EditPlayersOnce(setup)) {
        if (const char* problem = PlayersSetupProblem(setup)) {
            boxes({Utf8ToAnsi(problem), Utf8ToAnsi("轮流对诗"), TMsgIcon::Warning});
            continue;
        }
        chosen = setup;
        return true;
    }
    return false;
}

const char* const kPlayKindItems[] = {"普通", "古法按位", "双字"};

} // namespace

bool TfrmMain::EditOptions() {
    auto dialog = MakeSetupDialog("选项", 320, 280);
    QButtonGroup* level = AddChoiceGroup(
        *dialog, "电脑水平：", QRect(20, 10, 280, 100),
        {"博学（熟知所有诗词）", "熟读（熟知最有名的五分之一）", "初学（只知最有名的二十分之一）"},
        static_cast<int>(Setup().FOptions.ComputerLevel));

    auto* highlight = new QCheckBox(Q("突出关键字"), dialog.get());
    highlight->setObjectName("HighlightKeyword");
    highlight->setGeometry(30, 116, 120, 24);
    highlight->setChecked(Setup().FOptions.HighlightKeyword);

    auto* traditional = new QCheckBox(Q("繁体输入"), dialog.get());
    traditional->setObjectName("TraditionalInput");
    traditional->setGeometry(170, 116, 120, 24);
    traditional->setChecked(Setup().FOptions.TraditionalInput);

    auto* suggest = new QCheckBox(Q("纠错提示"), dialog.get());
    suggest->setObjectName("SuggestCorrection");
    suggest->setGeometry(30, 142, 120, 24);
    suggest->setToolTip(Q("找不到的诗句只差一个字时，提示最接近的一句"));
    suggest->setChecked(Setup().FOptions.SuggestCorrection);

    auto* readings = new QCheckBox(Q("异文"), dialog.get());
    readings->setObjectName("Readings");
    readings->setGeometry(170, 142, 120, 24);
    readings->setToolTip(Q("诗句的其他版本（如“傍花随柳过前川”）也算作这一句"));
    readings->setChecked(Setup().FOptions.Readings);

    auto* limitLabel = new QLabel(Q("限时："), dialog.get());
    limitLabel->setGeometry(30, 172, 50, 24);
    auto* limit = new QComboBox(dialog.get());
    limit->setObjectName("TurnTimeLimit");
    limit->setGeometry(80, 170, 90, 26);
    limitLabel->setBuddy(limit);
    for (int32_t seconds : kTurnTimeLimits) {
        limit->addItem(seconds == 0 ? Q("不限时") : QString::number(seconds) + Q(" 秒"), seconds);
    }
    const int at = limit->findData(Setup().FOptions.TurnTimeLimitSeconds);
    limit->setCurrentIndex(at < 0 ? 0 : at);

    // 玩法: how the keyword rule is played.
    auto* playLabel = new QLabel(Q("玩法："), dialog.get());
    playLabel->setGeometry(180, 172, 45, 24);
    auto* play = new QComboBox(dialog.get());
    play->setObjectName("PlayKind");
    play->setGeometry(222, 170, 88, 26);
    play->setToolTip(
        Q("普通：含关键字即可；古法按位：关键字依次在第 1 至第 7 字；双字：同时含两个关键字"));
    playLabel->setBuddy(play);
    for (const char* item : kPlayKindItems) {
        play->addItem(Q(item));
    }
    play->setCurrentIndex(static_cast<int>(Setup().FOptions.PlayKind));

    // The names are chosen in a dialog of their own, kept here until this one is confirmed.
    TPlayersSetup names{Setup().FOptions.PlayerNames, Setup().FOptions.Teams,
                        Setup().FOptions.PlayerTeams, Setup().FOptions.TeamNames};
    auto* players = new QPushButton(Q("轮流对诗…"), dialog.get());
    players->setObjectName("PlayerNames");
    players->setGeometry(30, 200, 130, 26);
    players->setAutoDefault(false);
    QObject::connect(players, &QPushButton::clicked, dialog.get(),
                     Guarded([this, &names] { EditPlayerNames(names, FEnvironment.Messages); }));

    // 全班对诗 goes on from here once the options are taken.
    bool classRound = false;
    auto* classButton = new QPushButton(Q("全班对诗…"), dialog.get());
    classButton->setObjectName("ClassRound");
    classButton->setGeometry(170, 200, 130, 26);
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

    TGameOptions chosen = Setup().FOptions;
    const int levelId = level->checkedId();
    chosen.ComputerLevel = levelId == 1   ? TComputerLevel::Practiced
                           : levelId == 2 ? TComputerLevel::Beginner
                                          : TComputerLevel::Erudite;
    chosen.HighlightKeyword = highlight->isChecked();
    chosen.TraditionalInput = traditional->isChecked();
    chosen.TurnTimeLimitSeconds = limit->currentData().toInt();
    chosen.PlayerNames = names.Names;
    chosen.Teams = names.Teams;
    chosen.PlayerTeams = names.PlayerTeams;
    chosen.TeamNames = names.TeamNames;
    const int playIndex = play->currentIndex();
    chosen.PlayKind = playIndex == 1   ? TPlayKind::Place
                      : playIndex == 2 ? TPlayKind::TwoKeywords
                                       : TPlayKind::Plain;
    chosen.SuggestCorrection = suggest->isChecked();
    chosen.Readings = readings->isChecked();
    Setup().FOptions = chosen;

    std::string error;
    std::string keptBrokenAs;
    if (!WriteUserSection(kOptionsSection, OptionsToValues(Setup().FOptions), error,
                          &keptBrokenAs)) {
        // The options still hold for this run; only remembering them failed.
        ShowMessageBox(Utf8ToAnsi("选项未能保存，本次运行仍然有效。\n") + Utf8ToAnsi(error),
                       Utf8ToAnsi("选项"), TMsgIcon::Warning);
    } else if (!keptBrokenAs.empty()) {
        FSettingsNotices.ReportKeptBroken(UserSettingsPath(), keptBrokenAs);
    }
    return true;
}
