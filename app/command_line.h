// What the program's command line asks for. The game reads no arguments; a first argument
// --load-report starts the measuring load of app/load_report.h, and --check the line check of
// app/check_lines.h: both load without a window. Anything else is the game (Qt reads its own
// options).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view kLoadReportFlag = "--load-report";
inline constexpr std::string_view kLineCheckFlag = "--check";

enum class TRunMode { Game, LoadReport, LineCheck, Refused };

struct TCommandLine {
    TRunMode Mode = TRunMode::Game;
    // The poem source the load report or the line check loads (0 to 4).
    int Source = 0;
    // Refused: what to write to standard error before ending with exit code 2.
    std::string Refusal;
};

//   feihualing --load-report [SOURCE]    SOURCE 0 to 4, by default 4; later arguments ignored
//   feihualing --check SOURCE
TCommandLine ReadCommandLine(int argc, char** argv);
