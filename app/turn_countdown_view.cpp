// The countdown of a timed turn on the round line, and the end of the game when it runs out.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen_text.h"
#include "app/turn_timer.h"
#include "app/uMain.h"
#include "game/game_texts.h"

#include <QApplication>

namespace {

// A modal dialog or message box is open (the window's own nested loops included).
bool DialogOpen() {
    return QApplication::activeModalWidget() != nullptr;
}

} // namespace

void TfrmMain::StartTurnTimer() {
    if (!FGame.Playing() || !FGame.Countdown().Running()) {
        StopTurnTimer();
        return;
    }
    if (FTurnTimer == nullptr) {
        FTurnTimer = new TTurnTimer(this, [this] { TurnTick(); });
    }
    FLastTick = FGame.Countdown().Now();
    FTurnTimer->Start();
    ShowSecondsLeft();
}

void TfrmMain::StopTurnTimer() {
    if (FTurnTimer != nullptr) {
        FTurnTimer->Stop();
    }
    RemoveCountdownSuffix();
}

void TfrmMain::TurnTick() {
    if (!FGame.Countdown().Running()) {
        StopTurnTimer();
        return;
    }
    if (DialogOpen()) {
        // The dialog opened some time after the last look; that time is not counted.
        FGame.HoldCountdownAt(FLastTick);
        return;
    }
    FGame.ReleaseCountdown();
    FLastTick = FGame.Countdown().Now();
    const TTurnResult result = FGame.Tick();
    if (!result.Played) {
        ShowSecondsLeft();
        return;
    }
    ShowTurnResult(result);
}

void TfrmMain::ShowSecondsLeft() {
    if (FRoundLabel == nullptr) {
        return;
    }
    RemoveCountdownSuffix();
    FCountdownSuffix = AnsiToQString(CountdownSuffix(FGame.Countdown().SecondsLeft()));
    FRoundLabel->setText(FRoundLabel->text() + FCountdownSuffix);
}

void TfrmMain::RemoveCountdownSuffix() {
    if (FRoundLabel != nullptr && !FCountdownSuffix.isEmpty() &&
        FRoundLabel->text().endsWith(FCountdownSuffix)) {
        FRoundLabel->setText(FRoundLabel->text().chopped(FCountdownSuffix.size()));
    }
    FCountdownSuffix.clear();
}
