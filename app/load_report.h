// A start of the program without a window for measuring loads (many copies at once, say):
//   feihualing --load-report [SOURCE]
// loads source SOURCE (0 to 4, default 4) as the game does, with the same settings, and
// writes one JSON line to standard output: poems stored, a checksum of what was stored,
// milliseconds, whether the store image was used, the resident and proportional memory
// (KiB; after FHL_LOAD_REPORT_HOLD_MS milliseconds, when set, so that copies started together
// are measured together), the message boxes the load raised (recorded instead of shown) and
// the error it passed on, if any. Exit code 0 when poems were stored without error, else 1; 2 for a
// bad argument.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class TPoemArray;
struct TEnvironment;

// The load and its report (app/command_line.h reads the command line); the caller has made
// the application object.
int RunLoadReport(int source, const TEnvironment& environment);

// The sum of FNV-1a hashes of every poem (its title, author, dynasty and content, each
// followed by a 0 byte): the same rows give the same sum in whatever order a server sent
// them (PostgreSQL starts concurrent scans of a large table where another one is).
uint64_t PoemsChecksum(const TPoemArray& poems);
