// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/turn_timer.h"

#include "app/handler_guard.h"

#include <utility>

TTurnTimer::TTurnTimer(QObject* parent, std::function<void()> onTick)
    : QObject(parent), FOnTick(std::move(onTick)) {
    FTimer.setInterval(200);
    connect(&FTimer, &QTimer::timeout, this, Guarded([this] { Tick(); }));
}

void TTurnTimer::Start() {
    FTimer.start();
}

void TTurnTimer::Stop() {
    FTimer.stop();
}

void TTurnTimer::Tick() {
    FOnTick();
}
