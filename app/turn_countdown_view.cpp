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
    const TFeihualingGame& game = FSession.Game();
    if (!game.Playing() || !game.Countdown().Running()) {
        StopTurnTimer();
        return;
    }
    if (FTurnTimer == nullptr) {
        FTurnTimer = new TTurnTimer(this, [this] { TurnTick(); });
    }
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
    if (!FSession.Game().Countdown().Running()) {
        StopTurnTimer();
        return;
    }
    if (DialogOpen()) {
        FSession.DialogOpened();
        return;
    }
    FSession.DialogClosed();
    const TTurnResult result = FSession.Tick();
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
    FCountdownSuffix = AnsiToQString(CountdownSuffix(FSession.Game().Countdown().SecondsLeft()));
    FRoundLabel->setText(FRoundLabel->text() + FCountdownSuffix);
}

void TfrmMain::RemoveCountdownSuffix() {
    if (FRoundLabel != nullptr && !FCountdownSuffix.isEmpty() &&
        FRoundLabel->text().endsWith(FCountdownSuffix)) {
        FRoundLabel->setText(FRoundLabel->text().chopped(FCountdownSuffix.size()));
    }
    FCountdownSuffix.clear();
}
