#include "game/turn_timer.h"

#include "app/uMain.h"
#include "game/game_texts.h"
#include "game/window_helpers.h"

#include <QApplication>
#include <chrono>

namespace {

TTurnCountdown::TClock& ClockSetting() {
    static TTurnCountdown::TClock clock;
    return clock;
}

int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A modal dialog or message box is open (the window's own nested loops included).
bool DialogOpen() {
    return QApplication::activeModalWidget() != nullptr;
}

} // namespace

void SetTurnClock(TTurnCountdown::TClock clock) {
    ClockSetting() = std::move(clock);
}

TTurnCountdown::TClock TurnClock() {
    return ClockSetting() ? ClockSetting() : TTurnCountdown::TClock(SteadyMs);
}

TTurnTimer::TTurnTimer(TfrmMain& window, TTurnCountdown::TClock clock)
    : QObject(&window), FWindow(window), FCountdown(std::move(clock)) {
    FTimer.setInterval(200);
    connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
}

void TTurnTimer::StartTurn() {
    const int32_t limit = OptionsInForce(FWindow).TurnTimeLimitSeconds;
    if (limit <= 0 || !FWindow.FPlaying) {
        Stop();
        return;
    }
    FCountdown.Start(limit);
    FLastTick = FCountdown.Now();
    FTimer.start();
    ShowSecondsLeft();
}

void TTurnTimer::Stop() {
    FCountdown.Stop();
    FTimer.stop();
    RemoveSuffix();
}

void TTurnTimer::Tick() {
    if (!FCountdown.Running()) {
        return;
    }
    if (!FWindow.FPlaying) {
        Stop();
        return;
    }
    if (DialogOpen()) {
        // The dialog opened some time after the last look; that time is not counted.
        FCountdown.PauseAt(FLastTick);
        return;
    }
    FCountdown.Resume();
    FLastTick = FCountdown.Now();
    if (!FCountdown.Expired()) {
        ShowSecondsLeft();
        return;
    }
    // Out of time: the game ends as giving up ends it, and says why first.
    Stop();
    FWindow.GiveUp();
    SetCaption(
        FWindow.FMessageLabel,
        GameOverText(FWindow, TimeUpText() + GiveUpText(FWindow.FVersusComputer, FWindow.FUserScore,
                                                        FWindow.FComputerScore)));
}

void TTurnTimer::ShowSecondsLeft() {
    QLabel* label = FWindow.FRoundLabel;
    if (label == nullptr) {
        return;
    }
    RemoveSuffix();
    FSuffix = AnsiToQString(CountdownSuffix(FCountdown.SecondsLeft()));
    label->setText(label->text() + FSuffix);
}

void TTurnTimer::RemoveSuffix() {
    QLabel* label = FWindow.FRoundLabel;
    if (label != nullptr && !FSuffix.isEmpty() && label->text().endsWith(FSuffix)) {
        label->setText(label->text().chopped(FSuffix.size()));
    }
    FSuffix.clear();
}
