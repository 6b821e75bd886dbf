// A class round played without windows: a teacher and N seats in one process, each with its
// own connection and its own game checking lines against the same poems, driven by poll()
// on their sockets. Used by the tests and the benchmark; it reports what every seat saw.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/poem_store.h"

#include <functional>
#include <string>
#include <vector>

struct THeadlessRoundOptions {
    std::string ConnInfo; // the players' role
    int Seats = 40;
    int Lines = 2000; // lines to be said before the teacher ends the round
    int CountdownSeconds = 0;
    // After this many lines the server is restarted by Restart (the caller's), and the seats
    // rejoin; -1: never.
    int RestartAfter = -1;
    std::function<void()> Restart;
    // After this many lines, this seat's program is killed: its connection drops and it
    // plays no more; -1: never.
    int KillAfter = -1;
    int KillSeat = 1;
    // Gives up after this long without a new line.
    int StallMs = 20000;
};

struct THeadlessRoundReport {
    std::string Failure; // empty when the round played through
    double JoinMs = 0;   // from the first join sent until every seat was seated
    int LinesSaid = 0;
    // Per line: from the moment its seat sent it until the last of the seats (and the
    // teacher) had read it, in milliseconds.
    std::vector<double> LatencyMs;
    bool SameHistory = true; // every seat saw the teacher's history, in the same order
    int RepeatedLines = 0;   // a line stored twice
    int TurnsOutOfOrder = 0; // a line said by a seat whose turn it was not
    bool ScoresAgree = true; // every score is the number of that seat's lines
    int Rejoins = 0;
    int TimeUps = 0;
    double Seconds = 0;
};

// The poems the headless seats play: enough distinct seven-character sentences holding 花
// for `lines` turns and some to spare.
TPoemArray HeadlessPoems(int lines);

THeadlessRoundReport PlayHeadlessRound(const TPoemStore& store,
                                       const THeadlessRoundOptions& options);

// The value at fraction q (0 to 1) of the sorted values; 0 for none.
double Quantile(std::vector<double> values, double q);
