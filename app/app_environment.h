// The environment of the window (config/environment.h) and what only a window has: where
// its message boxes go and who hears of the load's progress display.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/message_box.h"
#include "config/environment.h"

#include <functional>
#include <string>

// The progress display changed during a load: the bar's position and the caption (code
// page 936).
using TLoadProgressSink = std::function<void(int position, const std::string& captionAnsi)>;

struct TAppEnvironment : TEnvironment {
    TMessageBoxSink Messages;
    TLoadProgressSink Progress; // may be empty
};

// The program's own: its folder and the Jet reader beside it, the steady clock, a generator
// seeded from the clock, boxes shown on the screen, nobody told of the progress.
TAppEnvironment ProgramEnvironment();

// The environment with whatever it leaves empty of clock, random source and box sink taken
// from the program's own.
TAppEnvironment WithProgramDefaults(TAppEnvironment environment);
