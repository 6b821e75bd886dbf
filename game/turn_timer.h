// Runs the countdown of the player's turn when turns are timed: shows the seconds left on the
// round line, holds still while a dialog or message box is open, and ends the game when the
// time is out.
#pragma once

#include "game/turn_countdown.h"

#include <QObject>
#include <QString>
#include <QTimer>

class TfrmMain;

class TTurnTimer : public QObject {
  public:
    TTurnTimer(TfrmMain& window, TTurnCountdown::TClock clock);

    // The player's turn starts now, with the window's time limit (none: nothing runs).
    void StartTurn();
    // No turn runs: the round line loses its countdown.
    void Stop();
    // One look at the clock: the QTimer calls it a few times a second; tests call it.
    void Tick();

    const TTurnCountdown& Countdown() const { return FCountdown; }

  private:
    void ShowSecondsLeft();
    void RemoveSuffix();

    TfrmMain& FWindow;
    TTurnCountdown FCountdown;
    QTimer FTimer;
    QString FSuffix;       // what was put after the round text, to take it off again
    int64_t FLastTick = 0; // when time was last seen running with no dialog open
};

// The clock of every turn timer made from now on (tests set their own; empty restores the
// steady clock).
void SetTurnClock(TTurnCountdown::TClock clock);
TTurnCountdown::TClock TurnClock();
