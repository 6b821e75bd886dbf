// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app_environment.h"

#include "config/paths.h"
#include "game/random_index.h"
#include "game/turn_countdown.h"
#include "store/db/jet_provider.h"

#include <chrono>
#include <utility>

namespace {

// Fills the environment the window runs with, either from nothing or around what a caller has
// already set. Both builders use this helper, which seeds a new generator from the clock's tick
// count at each call.
TEnvironment::TRandomSource ClockSeededRandom() {
    return SeededIndex(static_cast<uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

} // namespace

TAppEnvironment ProgramEnvironment() {
    TAppEnvironment environment;
    environment.ProgramDir = ExecutableDir();
    // Derived from ProgramDir, which must therefore be set first.
    environment.JetReaderPath = JetReaderBeside(environment.ProgramDir);
    environment.Clock = SteadyClockMs;
    environment.Random = ClockSeededRandom();
    environment.Messages = ShowQtMessageBox;
    return environment;
}

TAppEnvironment WithProgramDefaults(TAppEnvironment environment) {
    // Only an empty member is replaced, so a caller's own clock stays.
    if (!environment.Clock) {
        environment.Clock = SteadyClockMs;
    }
    if (!environment.Random) {
        environment.Random = ClockSeededRandom();
    }
    if (!environment.Messages) {
        environment.Messages = ShowQtMessageBox;
    }
    return environment;
}
