// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/class_round_view.h"

#include "app/message_box.h"
#include "app/qtext.h"
#include "app/screen_text.h"
#include "classround/class_texts.h"
#include "game/game_texts.h"
#include "store/text_cp936.h"

#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace {

// Keeps one class round in step between the client and the window's controls. News comes by the
// socket notifier, by the clock's tick, or as the reply to a command or a submitted line, and goes
// through Refresh, which reads the room again and has Show draw it. FShown marks how far the
// history is drawn; FLost holds back ticks and submissions until Reconnect succeeds. The client
// must already be in a room when the view is made, since its code, seat and rule are read at once.
QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const char* SourceName(int source) {
    static const char* const kNames[] = {"唐诗三百首", "小学诗词", "初中诗词", "高中诗词",
                                         "其他诗词"};
    // The number comes from the room's setup, so one outside the table gives an empty name instead
    // of a read past its end.
    return source >= 0 && source <= 4 ? kNames[source] : "";
}

// The room window: closing it leaves the round.
class TRoomWindow : public QWidget {
  public:
    explicit TRoomWindow(std::function<void()> closed) : FClosed(std::move(closed)) {}

  protected:
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        if (FClosed) {
            // The owner goes away after this event, not during it.
            QTimer::singleShot(0, FClosed);
        }
    }

  private:
    std::function<void()> FClosed;
};

} // namespace

// Takes over the client and the link. The room window is built first so that the Show at the end
// of Resync has its labels to fill.
TClassRoundView::TClassRoundView(std::unique_ptr<TClassClient> client, TClassWindowLink link)
    : FClient(std::move(client)), FLink(std::move(link)) {
    BuildRoomWindow();
    Resync();
    Watch();
    // Only the interval is set here; Lost starts this timer.
    FReconnectTimer.setInterval(2000);
    connect(&FReconnectTimer, &QTimer::timeout, this, [this] { Reconnect(); });
    FClockTimer.setInterval(250);
    connect(&FClockTimer, &QTimer::timeout, this, [this] { ClockTick(); });
    FClockTimer.start();
    FSinceTick.start();
    const TRoomView& view = FClient->View();
    // Only a student's lines are checked against the poems loaded here, so a source different from
    // the room's could refuse good lines.
    if (!FClient->Teacher() && view.Setup.Source != FLink.Source()) {
        FLink.Messages({Utf8ToAnsi("老师这一轮用的诗词来源是“") +
                            Utf8ToAnsi(SourceName(view.Setup.Source)) +
                            Utf8ToAnsi("”，请先切换到它再作答（否则你的诗句可能找不到）。"),
                        Utf8ToAnsi("全班对诗"), TMsgIcon::Warning});
    }
}

TClassRoundView::~TClassRoundView() = default;

void TClassRoundView::BuildRoomWindow() {
    FRoomWindow = std::make_unique<TRoomWindow>([this] {
        if (FLink.Leave) {
            // This can destroy the view, and this callback's owner with it, so nothing may use the
            // view's members after the call.
            FLink.Leave();
        }
    });
    FRoomWindow->setObjectName("ClassRoomWindow");
    FRoomWindow->setWindowTitle(Q("全班对诗 房间 ") + QString::fromStdString(FClient->Code()));
    auto* layout = new QVBoxLayout(FRoomWindow.get());
    auto* code =
        new QLabel(Q("房间号 ") + QString::fromStdString(FClient->Code()), FRoomWindow.get());
    code->setObjectName("ClassRoomCode");
    QFont big = code->font();
    // The teacher's code is drawn large, to be read from a distance; a student needs it only as a
    // reminder.
    big.setPointSize(FClient->Teacher() ? 26 : 14);
    big.setBold(true);
    code->setFont(big);
    code->setAlignment(Qt::AlignCenter);
    layout->addWidget(code);
    FRoomState = new QLabel(FRoomWindow.get());
    FRoomState->setObjectName("ClassRoomState");
    FRoomState->setWordWrap(true);
    layout->addWidget(FRoomState);
    FScores = new QPlainTextEdit(FRoomWindow.get());
    FScores->setObjectName("ClassScores");
    FScores->setReadOnly(true);
    layout->addWidget(FScores, 1);
    if (FClient->Teacher()) {
        auto* row = new QHBoxLayout();
        const std::pair<const char*, TClassCommand> buttons[] = {
            {"开始", TClassCommand::Start},
            {"暂停", TClassCommand::Pause},
            {"移除…", TClassCommand::Remove},
            {"结束", TClassCommand::End},
        };
        for (const auto& [caption, command] : buttons) {
            auto* button = new QPushButton(Q(caption), FRoomWindow.get());
            button->setObjectName(QString("ClassCommand%1").arg(static_cast<int>(command)));
            // The init capture copies the command: a structured binding cannot be captured by name
            // before C++20, and a reference would dangle after the loop.
            connect(button, &QPushButton::clicked, this, [this, c = command] { Command(c); });
            row->addWidget(button);
        }
        layout->addLayout(row);
    }
    FRoomWindow->resize(260, 420);
    FRoomWindow->show();
}

// Sends one of the teacher's commands. Only Remove needs a seat, which is asked for first; the
// others send 0. Cancelling the question sends nothing.
void TClassRoundView::Command(TClassCommand command) {
    int seat = 0;
    if (command == TClassCommand::Remove) {
        bool ok = false;
        seat = QInputDialog::getInt(FRoomWindow.get(), Q("移除座位"), Q("移除第几号座位？"), 1, 1,
                                    200, 1, &ok);
        if (!ok) {
            return;
        }
    }
    const TClassReply reply = FClient->Control(command, seat);
    if (!reply.Ok) {
        if (reply.Refusal == TClassRefusal::Lost) {
            Lost();
        }
        // Comes after Lost, whose own notice on the message line it replaces.
        Say(RefusalText(reply.Refusal));
        return;
    }
    Refresh();
}

// Has to run again after each reconnect, because the new connection may have another socket. A
// negative socket means there is nothing to watch, and the view is left without a notifier.
void TClassRoundView::Watch() {
    FNotifier.reset();
    if (FClient->Socket() < 0) {
        return;
    }
    FNotifier = std::make_unique<QSocketNotifier>(FClient->Socket(), QSocketNotifier::Read);
    connect(FNotifier.get(), &QSocketNotifier::activated, this, [this] { Readable(); });
}

void TClassRoundView::Readable() {
    const TClassClient::TInput in = FClient->ReadInput();
    if (in.Lost) {
        Lost();
    } else if (in.News) {
        Refresh();
    }
}

// Reads the room anew and draws it. A failed read counts as a lost connection, and what was last
// drawn stays.
void TClassRoundView::Refresh() {
    std::string error;
    if (!FClient->Refresh(error)) {
        Lost();
        return;
    }
    Show();
}

void TClassRoundView::Lost() {
    // The notifier, a tick, a command and a submitted line can all report the same break; only the
    // first report acts, until Reconnect clears the flag.
    if (FLost) {
        return;
    }
    FLost = true;
    FNotifier.reset();
    FClient->Disconnect();
    Say(Utf8ToAnsi("与全班对诗的服务器断开了连接，正在重新连接……"));
    if (FRoomState != nullptr) {
        FRoomState->setText(Q("连接中断，正在重新连接……"));
    }
    FReconnectTimer.start();
}

void TClassRoundView::Reconnect() {
    std::string error;
    if (!FClient->Connect(error)) {
        // The server answered but no longer knows the seat, so further attempts are pointless.
        // FLost stays set, which keeps ticks and submissions off. The test depends on the words in
        // the error text, which must keep containing this phrase.
        if (!FClient->Connected() && FClient->InRoom() &&
            error.find("not a seat") != std::string::npos) {
            FReconnectTimer.stop();
            Say(RefusalText(TClassRefusal::NotSeat));
            return;
        }
        // An attempt may hold the window up to the connect timeout when the server's
        // machine does not answer at all: try less often the longer it is away.
        FReconnectTimer.setInterval(std::min(FReconnectTimer.interval() * 2, 16000));
        return;
    }
    FReconnectTimer.stop();
    // Failed attempts double the wait from 2 to 4, 8 and 16 seconds, where it stays; the next
    // break starts again at 2.
    FReconnectTimer.setInterval(2000);
    // Cleared before Show, which leaves the turn texts alone while it is set.
    FLost = false;
    Watch();
    Say(Utf8ToAnsi("已重新连上全班对诗。"));
    Show();
}

void TClassRoundView::Resync() {
    const TRoomView& view = FClient->View();
    if (FLink.StartLocal) {
        // The local game must have the room's rule before lines are marked in it.
        FLink.StartLocal(view.Setup.Rule);
    }
    for (const TRoomEntry& e : view.History) {
        if (e.Kind == TRoomEntryKind::Line && FLink.MarkUsed) {
            FLink.MarkUsed(e.Text);
        }
    }
    // Goes together with clearing the box: Show then writes the whole history again. One without
    // the other would repeat entries or lose them.
    FShown = 0;
    if (FLink.Screen->FHistoryMemo != nullptr) {
        FLink.Screen->FHistoryMemo->clear();
    }
    Show();
}

void TClassRoundView::Show() {
    const TRoomView& view = FClient->View();
    const TScreenControls& s = *FLink.Screen;
    QPlainTextEdit* memo = s.FHistoryMemo;
    // Draws only what is new: with FShown at 5 and 8 entries known, entries 5, 6 and 7 are added.
    // This relies on the history growing only at its end.
    for (; FShown < view.History.size(); ++FShown) {
        const TRoomEntry& e = view.History[FShown];
        if (e.Kind == TRoomEntryKind::Line && FLink.MarkUsed) {
            FLink.MarkUsed(e.Text);
        }
        const std::string text = EntryText(e);
        // An entry without text adds no line to the box but still counts as shown.
        if (memo != nullptr && !text.empty()) {
            memo->appendPlainText(AnsiToQString(text));
        }
    }
    if (memo != nullptr) {
        memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
    }
    SetCaption(s.FModeLabel,
               Utf8ToAnsi(FClient->Teacher() ? "全班对诗（老师）房间 " : "全班对诗 房间 ") +
                   FClient->Code());
    SetCaption(s.FRuleLabel, RuleText(view.Setup.Rule.KeywordMode, view.Setup.Rule.Keyword,
                                      view.Setup.Rule.Theme));
    // Null when the room has no such seat, so each use below tests it first.
    const TRoomSeat* own = view.FindSeat(FClient->Seat());
    if (FClient->Teacher()) {
        SetCaption(s.FScoreLabel, std::to_string(view.Seats.size()) + Utf8ToAnsi(" 人加入"));
    } else if (own != nullptr) {
        SetCaption(s.FScoreLabel, own->Name + Utf8ToAnsi(" 得分: ") + std::to_string(own->Score));
    }
    // While the connection is away the notice about it must stay on the message line.
    if (!FLost) {
        SetCaption(s.FMessageLabel, ClassTurnText(view, FClient->Seat()));
    }
    const bool myTurn = !FClient->Teacher() && view.Phase == TRoomPhase::Playing &&
                        view.TurnSeat == FClient->Seat() && own != nullptr && own->In;
    if (s.FInputEdit != nullptr) {
        // A student still in the round can type ahead while others play; only sending waits for
        // the turn.
        s.FInputEdit->setEnabled(!FClient->Teacher() && own != nullptr && own->In &&
                                 view.Phase != TRoomPhase::Ended);
        if (myTurn) {
            s.FInputEdit->setFocus();
        }
    }
    SetEnabledIfBuilt(s.FSubmitButton, myTurn);
    SetEnabledIfBuilt(s.FGiveUpButton, false);
    if (FScores != nullptr) {
        FScores->setPlainText(AnsiToQString(ClassScoresText(view)));
    }
    if (FRoomState != nullptr && !FLost) {
        FRoomState->setText(AnsiToQString(ClassTurnText(view, FClient->Seat())));
    }
    if (view.LastNumber() != FTurnNumber) {
        FTurnNumber = view.LastNumber();
        FTurnClock.start();
    }
    ShowCountdown();
}

void TClassRoundView::ShowCountdown() {
    const TRoomView& view = FClient->View();
    // The round number is the lines said plus one: after 4 lines this is round 5. Entries of other
    // kinds do not count.
    std::string text =
        RoundText(static_cast<int32_t>(std::count_if(
                      view.History.begin(), view.History.end(),
                      [](const TRoomEntry& e) { return e.Kind == TRoomEntryKind::Line; })) +
                  1);
    if (view.Phase == TRoomPhase::Playing && view.TurnLeftMs && FTurnClock.isValid()) {
        // Rounded up to whole seconds: 30000 ms less 12400 elapsed leaves 17600, shown as 18, so 0
        // appears only when the time is gone. Below zero it is held at 0.
        const qint64 left = std::max<qint64>(0, *view.TurnLeftMs - FTurnClock.elapsed());
        text += Utf8ToAnsi("  剩 ") + std::to_string((left + 999) / 1000) + Utf8ToAnsi(" 秒");
    }
    SetCaption(FLink.Screen->FRoundLabel, text);
}

// Runs four times a second. The countdown is redrawn each time, while the server is asked far less
// often.
void TClassRoundView::ClockTick() {
    if (FLost) {
        return;
    }
    ShowCountdown();
    const TRoomView& view = FClient->View();
    // Out of time by this screen's clock, or every few seconds to say this seat is here:
    // the server moves the round on only by its own clock.
    const bool timeOut = view.Phase == TRoomPhase::Playing && view.TurnLeftMs &&
                         FTurnClock.isValid() && FTurnClock.elapsed() > *view.TurnLeftMs + 300;
    // With 30000 ms left, timeOut holds once 30300 have passed; from then on the server is asked
    // about once a second, otherwise about every five.
    if ((timeOut && FSinceTick.elapsed() > 1000) || FSinceTick.elapsed() > 5000) {
        FSinceTick.restart();
        const TClassReply reply = FClient->Tick();
        if (reply.Refusal == TClassRefusal::Lost) {
            Lost();
        } else if (timeOut) {
            // Only a timeout reads the room at once; after an ordinary tick, changes are left to
            // the socket.
            Refresh();
        }
    }
}

// Checks from the cheapest to the dearest: the connection flag, the local game, then the server,
// which has the last word. On false the caller should keep the input for another try.
bool TClassRoundView::Submit(const std::string& line) {
    const std::string trimmed = TrimBytes(line);
    if (FLost) {
        Say(RefusalText(TClassRefusal::Lost));
        return false;
    }
    // Without a local check the line goes straight to the server.
    const TAnswerVerdict verdict = FLink.Check ? FLink.Check(trimmed) : TAnswerVerdict::Accepted;
    if (verdict != TAnswerVerdict::Accepted) {
        Say(VerdictMessage(verdict, FClient->View().Setup.Rule.Keyword));
        return false;
    }
    const TClassReply reply = FClient->Say(trimmed);
    if (!reply.Ok) {
        if (reply.Refusal == TClassRefusal::Lost) {
            Lost();
        } else {
            // A refusal can mean that this view of the room is out of date, so it is read again.
            Refresh();
        }
        // Must follow Refresh, because Show writes the turn text to the same label and would wipe
        // out the reason.
        Say(RefusalText(reply.Refusal));
        return false;
    }
    // Stored: the history shows it as the server has it.
    Refresh();
    return true;
}

void TClassRoundView::Say(const std::string& message) {
    SetCaption(FLink.Screen->FMessageLabel, message);
}
