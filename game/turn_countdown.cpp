// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/turn_countdown.h"

#include "store/text_cp936.h"

#include <algorithm>
#include <chrono>
#include <utility>

TTurnCountdown::TTurnCountdown(TClock clock) : FClock(std::move(clock)) {}

void TTurnCountdown::Start(int32_t seconds) {
    if (seconds <= 0) {
        Stop();
        return;
    }
    FRunning = true;
    FPaused = false;
    FDeadline = FClock() + int64_t{seconds} * 1000;
}

void TTurnCountdown::Stop() {
    FRunning = false;
    FPaused = false;
}

void TTurnCountdown::Pause() {
    PauseAt(FClock());
}

void TTurnCountdown::PauseAt(int64_t at) {
    if (!FRunning || FPaused) {
        return;
    }
    FLeftAtPause = std::max<int64_t>(0, FDeadline - std::min(at, FClock()));
    FPaused = true;
}

void TTurnCountdown::Resume() {
    if (!FRunning || !FPaused) {
        return;
    }
    FDeadline = FClock() + FLeftAtPause;
    FPaused = false;
}

int64_t TTurnCountdown::RemainingMs() const {
    if (!FRunning) {
        return 0;
    }
    return std::max<int64_t>(0, FPaused ? FLeftAtPause : FDeadline - FClock());
}

int32_t TTurnCountdown::SecondsLeft() const {
    return static_cast<int32_t>((RemainingMs() + 999) / 1000);
}

int64_t SteadyClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string CountdownSuffix(int32_t secondsLeft) {
    return Utf8ToAnsi(" · 剩余 " + std::to_string(secondsLeft) + " 秒");
}

std::string TimeUpText() {
    return Utf8ToAnsi("时间到！");
}
