// The beat of a timed turn: a few times a second it asks the window to look at the game's
// countdown. The countdown itself is the game's; this only makes time pass on the screen.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class TTurnTimer : public QObject {
  public:
    TTurnTimer(QObject* parent, std::function<void()> onTick);

    void Start();
    void Stop();
    bool Active() const { return FTimer.isActive(); }
    // One look at the clock: the QTimer calls it; tests call it.
    void Tick();

  private:
    std::function<void()> FOnTick;
    QTimer FTimer;
};
