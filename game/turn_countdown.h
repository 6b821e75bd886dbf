// The time the player has left for a turn, against a clock given in milliseconds, so that
// tests can move time by hand.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TTurnCountdown {
  public:
    using TClock = std::function<int64_t()>; // milliseconds, never going back

    explicit TTurnCountdown(TClock clock);

    // A new turn of the given length starts now; 0 or less stops the countdown.
    void Start(int32_t seconds);
    void Stop();
    // Time does not run while paused (a dialog is open); Resume carries on where it stood.
    void Pause();
    // Paused as from an earlier moment of the clock: the time since then is given back.
    void PauseAt(int64_t at);
    void Resume();
    int64_t Now() const { return FClock(); }

    bool Running() const { return FRunning; }
    bool Paused() const { return FPaused; }
    // Whole seconds left, rounded up, so that 0 shows only when time is out.
    int32_t SecondsLeft() const;
    bool Expired() const { return FRunning && RemainingMs() <= 0; }

  private:
    int64_t RemainingMs() const;

    TClock FClock;
    bool FRunning = false;
    bool FPaused = false;
    int64_t FDeadline = 0; // clock value at which time is out, while running and not paused
    int64_t FLeftAtPause = 0;
};

// The steady clock of the machine, in milliseconds.
int64_t SteadyClockMs();

// The round line while a countdown runs: the round text, then " · 剩余 n 秒" (code page 936).
std::string CountdownSuffix(int32_t secondsLeft);
// The message of a turn that ran out of time, put before the text of giving up.
std::string TimeUpText();
