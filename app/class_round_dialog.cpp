// 选项 → 全班对诗…: the teacher opens a room on the class server with the rule, countdown and
// teams; a student joins one with its code and a name. The server is the one named by
// ClassConnectionString in feihualing.ini; nothing connects until this dialog is confirmed.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/class_round_view.h"
#include "app/dialog_frame.h"
#include "app/message_box.h"
#include "app/qtext.h"
#include "app/screen_text.h"
#include "app/uMain.h"
#include "classround/class_texts.h"
#include "config/settings.h"
#include "store/text_cp936.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace {

// Takes a class round from the menu to a running view, and ends it again. AskClassChoice only
// collects what the user wants; OpenClassRound checks it, connects, opens or joins the room, and
// hands the connected client to a TClassRoundView together with callbacks into the window's own
// game. Each step that fails shows a box and returns before the round already open, if there is
// one, is touched. LeaveClassRound drops the view and leaves the window without a game to answer
// in.
QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The dialog's answer. Teacher decides which half is filled: Setup for a teacher, Code and Name
// for a student; the other half keeps its defaults.
struct TClassChoice {
    bool Teacher = false;
    TRoomSetup Setup;
    std::string Code;
    std::string Name; // code page 936
};

// Runs the dialog with the window's current rule filled in; empty when it was not confirmed. The
// controls are children of the dialog and go with it, so their values are copied out before the
// return.
std::optional<TClassChoice> AskClassChoice(const TGameSetup& current) {
    auto dialog = MakeSetupDialog("全班对诗", 340, 300);
    auto* teacher = new QRadioButton(Q("老师：开一个房间"), dialog.get());
    teacher->setObjectName("ClassTeacher");
    teacher->setGeometry(20, 12, 300, 24);
    auto* student = new QRadioButton(Q("学生：加入房间"), dialog.get());
    student->setObjectName("ClassStudent");
    student->setGeometry(20, 150, 300, 24);
    student->setChecked(true);

    auto* ruleLabel = new QLabel(Q("规则："), dialog.get());
    ruleLabel->setGeometry(40, 42, 70, 26);
    auto* rule = new QComboBox(dialog.get());
    rule->setObjectName("ClassRule");
    rule->setGeometry(110, 42, 90, 26);
    rule->addItem(Q("关键字"));
    // Item 0 is the keyword, so theme row n sits at item n + 1.
    for (const TThemeRow& row : ThemeTable()) {
        rule->addItem(QString::fromUtf8(row.CaptionUtf8));
    }
    auto* keyword = new QLineEdit(dialog.get());
    keyword->setObjectName("ClassKeyword");
    keyword->setGeometry(210, 42, 100, 26);
    keyword->setMaxLength(16);
    keyword->setText(AnsiToQString(current.FKeyword.empty() ? Utf8ToAnsi("花") : current.FKeyword));
    QObject::connect(rule, &QComboBox::currentIndexChanged, keyword,
                     [keyword](int index) { keyword->setEnabled(index == 0); });
    if (!current.FKeywordMode && !current.FTheme.empty()) {
        // A theme found at row 2 selects item 3; one missing from the table gives a negative row
        // and falls back to the keyword, item 0.
        const int row = SelectThemeRow(current.FTheme);
        rule->setCurrentIndex(row < 0 ? 0 : row + 1);
    }

    auto* limitLabel = new QLabel(Q("限时："), dialog.get());
    limitLabel->setGeometry(40, 76, 70, 26);
    auto* limit = new QComboBox(dialog.get());
    limit->setObjectName("ClassCountdown");
    limit->setGeometry(110, 76, 90, 26);
    // The seconds travel as the item's data, so the caption can change without touching the
    // reading below.
    for (int seconds : {0, 15, 30, 60}) {
        limit->addItem(seconds == 0 ? Q("不限时") : QString::number(seconds) + Q(" 秒"), seconds);
    }
    // Index 2 is the 30 second entry.
    limit->setCurrentIndex(2);
    auto* teamsLabel = new QLabel(Q("分队："), dialog.get());
    teamsLabel->setGeometry(40, 110, 70, 26);
    auto* teams = new QComboBox(dialog.get());
    teams->setObjectName("ClassTeams");
    teams->setGeometry(110, 110, 90, 26);
    const std::pair<const char*, int> teamChoices[] = {
        {"不分队", 0}, {"两队", 2}, {"三队", 3}, {"四队", 4}};
    for (const auto& [caption, n] : teamChoices) {
        teams->addItem(Q(caption), n);
    }

    auto* codeLabel = new QLabel(Q("房间号："), dialog.get());
    codeLabel->setGeometry(40, 180, 70, 26);
    auto* code = new QLineEdit(dialog.get());
    code->setObjectName("ClassCode");
    code->setGeometry(110, 180, 120, 26);
    // The validator limits typing to at most six digits but lets a shorter code through, so the
    // code is checked again after the dialog closes.
    code->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), code));
    auto* nameLabel = new QLabel(Q("名字："), dialog.get());
    nameLabel->setGeometry(40, 214, 70, 26);
    auto* name = new QLineEdit(dialog.get());
    name->setObjectName("ClassName");
    name->setGeometry(110, 214, 120, 26);
    name->setMaxLength(16);

    // Copies the widget pointers, not references to these locals. The keyword needs both
    // conditions: the teacher's side chosen and the rule at item 0.
    auto enable = [=] {
        const bool t = teacher->isChecked();
        for (QWidget* w : {static_cast<QWidget*>(rule), static_cast<QWidget*>(limit),
                           static_cast<QWidget*>(teams)}) {
            w->setEnabled(t);
        }
        keyword->setEnabled(t && rule->currentIndex() == 0);
        code->setEnabled(!t);
        name->setEnabled(!t);
    };
    // Watching one button is enough: radio buttons under one parent exclude each other, so
    // choosing the student also toggles the teacher off.
    QObject::connect(teacher, &QRadioButton::toggled, dialog.get(), enable);
    // The student was checked before the connection existed, so the first state has to be set by
    // hand.
    enable();

    AddDialogButtons(*dialog, "确定", 80, 180, 258);
    if (!RunSetupDialog(*dialog)) {
        return std::nullopt;
    }
    TClassChoice choice;
    choice.Teacher = teacher->isChecked();
    if (choice.Teacher) {
        const int row = rule->currentIndex();
        choice.Setup.Rule.KeywordMode = row == 0;
        if (row == 0) {
            choice.Setup.Rule.Keyword = TrimBytes(QStringToAnsi(keyword->text()));
        } else {
            // Undoes the shift made when the list was filled: item 3 reads theme row 2. Row 0 was
            // handled above, so the index cannot go below zero.
            choice.Setup.Rule.Theme =
                Utf8ToAnsi(ThemeTable()[static_cast<size_t>(row - 1)].CaptionUtf8);
        }
        choice.Setup.CountdownSeconds = limit->currentData().toInt();
        choice.Setup.Teams = teams->currentData().toInt();
        // The room takes the source selected in the teacher's window; the dialog does not ask for
        // it.
        choice.Setup.Source = current.FSourceIndex;
    } else {
        choice.Code = code->text().toStdString();
        choice.Name = TrimBytes(QStringToAnsi(name->text()));
    }
    return choice;
}

} // namespace

// Opens or joins a room and puts the window into the round. The settings are read again at each
// call, so a server entered in the ini file counts without a restart.
void TfrmMain::OpenClassRound() {
    const TSettings settings = ReadSettings(FEnvironment.ProgramDir);
    const std::string caption = Utf8ToAnsi("全班对诗");
    if (settings.ClassConnectionString.empty()) {
        ShowMessageBox(
            Utf8ToAnsi("还没有设置全班对诗的服务器：请在 feihualing.ini 的 [Database] 一节填写 "
                       "ClassConnectionString（见帮助里的“全班对诗”）。"),
            caption, TMsgIcon::Warning);
        return;
    }
    const std::optional<TClassChoice> choice = AskClassChoice(Setup());
    if (!choice) {
        return;
    }
    // The dialog closes whatever was typed, so an empty keyword is caught here, after trimming,
    // before any connection is made.
    if (choice->Teacher && choice->Setup.Rule.KeywordMode && choice->Setup.Rule.Keyword.empty()) {
        ShowMessageBox(Utf8ToAnsi("请填写关键字。"), caption, TMsgIcon::Warning);
        return;
    }
    if (!choice->Teacher && !ValidRoomCode(choice->Code)) {
        ShowMessageBox(RefusalText(TClassRefusal::NoRoom), caption, TMsgIcon::Warning);
        return;
    }
    // Owned locally until the view takes it; an early return below destroys the client.
    auto client = std::make_unique<TClassClient>(settings.ClassConnectionString);
    std::string error;
    if (!client->Connect(error)) {
        // libpq's words name the server and the reason, never the password.
        ShowMessageBox(Utf8ToAnsi("连接全班对诗的服务器不成功，请检查网络后再试。\n") +
                           Utf8ToAnsi(error),
                       Utf8ToAnsi("连接失败"), TMsgIcon::Error);
        return;
    }
    const TClassReply reply = choice->Teacher ? client->OpenRoom(choice->Setup)
                                              : client->Join(choice->Code, choice->Name);
    if (!reply.Ok) {
        ShowMessageBox(RefusalText(reply.Refusal), caption, TMsgIcon::Warning);
        return;
    }
    // Only now, with the new room granted, is an earlier round let go and the window's own turn
    // timer stopped.
    FClassRound.reset();
    StopTurnTimer();
    TClassWindowLink link;
    // The callbacks capture this window, so the view must not outlive it; the window's own
    // FClassRound holds the view.
    link.Screen = this;
    link.StartLocal = [this](const TRule& rule) {
        FSession.StartRoomGame(rule);
        SetEnabledIfBuilt(FHintButton, true);
    };
    link.MarkUsed = [this](const std::string& line) { FSession.CountSaid(line); };
    link.Check = [this](const std::string& line) { return FSession.Check(line); };
    link.Source = [this] { return static_cast<int>(Setup().FSourceIndex); };
    link.Leave = [this] { LeaveClassRound(); };
    link.Messages = FEnvironment.Messages;
    // The link must be complete by now: the view's constructor already calls StartLocal and
    // MarkUsed, and for a student Source and perhaps Messages.
    FClassRound = std::make_unique<TClassRoundView>(std::move(client), std::move(link));
    if (QWidget* room = FClassRound->RoomWindow()) {
        // Beside the window where the screen has room, else over its right edge.
        QPoint at = frameGeometry().topRight() + QPoint(8, 0);
        if (const QScreen* screen = this->screen()) {
            const QRect free = screen->availableGeometry();
            // With a free right edge of 1919 and a room window 260 wide, a wished x of 1800
            // becomes 1659. The outer max wins on a narrow screen, so the left edge stays visible.
            at.setX(std::max(free.left(),
                             std::min(at.x(), free.right() - room->frameGeometry().width())));
        }
        room->move(at);
    }
}

// Reached when the room window is closed, through the link's Leave. Without a round it changes
// nothing, so a second call does no harm.
void TfrmMain::LeaveClassRound() {
    if (!FClassRound) {
        return;
    }
    FClassRound.reset();
    SetCaption(FMessageLabel, Utf8ToAnsi("已离开全班对诗。按 F5 开始新的一局。"));
    // The local game was started only to check lines for the room, so answering stays off until a
    // new game begins.
    SetEnabledIfBuilt(FSubmitButton, false);
    if (FInputEdit != nullptr) {
        FInputEdit->setEnabled(false);
    }
}
