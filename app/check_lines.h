// A start of the program without a window that checks lines for a teacher:
//   feihualing --check SOURCE < lines.txt
// loads source SOURCE (0 to 4) as the game does, with the same settings and options, and
// writes one tab-separated line per line read (game/line_check.h). Nothing is written to
// disk. Exit code 0 when every line was accepted, 1 when some line was refused, 2 for a bad
// argument or a load that stored no poem (its boxes and error go to standard error).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

inline constexpr std::string_view kLineCheckFlag = "--check";

// True when the command line asks for the check (its first argument is the flag).
bool WantsLineCheck(int argc, char** argv);

int RunLineCheck(int argc, char** argv);
