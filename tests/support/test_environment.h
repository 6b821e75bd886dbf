// Environments for tests and benchmarks: a program folder of their choosing, the Jet reader
// of this build, the steady clock, a generator seeded from the clock, and boxes to the sink
// given (without one, a box is written to standard error instead of blocking the run).
// Targets that include this are given FHL_BIN_DIR, the build's program folder.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app_environment.h"
#include "game/random_index.h"
#include "game/turn_countdown.h"
#include "store/text_cp936.h"
#include "tests/support/build_paths.h"

#include <cstdio>
#include <string>
#include <utility>

inline TAppEnvironment TestEnvironment(std::string programDir, TMessageBoxSink boxes = {}) {
    TAppEnvironment environment;
    if (programDir.empty() || programDir.back() != '/') {
        programDir += '/';
    }
    environment.ProgramDir = std::move(programDir);
    environment.JetReaderPath = BuildJetReader();
    environment.Clock = SteadyClockMs;
    environment.Random = ClockSeededIndex;
    if (boxes) {
        environment.Messages = std::move(boxes);
    } else {
        environment.Messages = [](const TMessageBoxCall& call) {
            std::fprintf(stderr, "box (not shown): %s: %s\n", AnsiToUtf8(call.Caption).c_str(),
                         AnsiToUtf8(call.Text).c_str());
        };
    }
    return environment;
}

// The build's own program folder, with db21.mdb and poems.sqlite.
inline TAppEnvironment BuildEnvironment(TMessageBoxSink boxes = {}) {
    return TestEnvironment(BuildProgramDir(), std::move(boxes));
}
