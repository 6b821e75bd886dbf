// What the program gets from the machine it runs on, built once where it starts (the game's
// main(), a test, a benchmark) and passed to whatever needs it, never set process-wide:
// the program folder, the Jet reader program, the clock and the random source. No Qt, so
// that a game without a window can take the same.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct TEnvironment {
    using TClock = std::function<int64_t()>;
    using TRandomSource = std::function<size_t(size_t n)>;

    // The program's folder with its trailing separator: db21.mdb, poems.sqlite, the shipped
    // settings file, the icon and the background picture lie there (UTF-8).
    std::string ProgramDir;
    // The program that reads Jet (.mdb) files for the loader.
    std::string JetReaderPath;
    // Milliseconds, never going back.
    TClock Clock;
    // An index in [0, n) for n > 0.
    TRandomSource Random;
};
