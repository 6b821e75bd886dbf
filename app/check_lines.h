// A start of the program without a window that checks lines for a teacher:
//   feihualing --check SOURCE < lines.txt
// loads source SOURCE (0 to 4) through the loader, with the game's settings and options, and
// writes one tab-separated line per line read (game/line_check.h). Nothing is written to
// disk. Exit code 0 when every line was accepted, 1 when some line was refused, 2 for a load
// that stored no poem (its boxes and error go to standard error; app/command_line.h refuses
// a bad argument with 2 as well).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct TEnvironment;

int RunLineCheck(int source, const TEnvironment& environment);
