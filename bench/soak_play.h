// Seeded games played on a store without a window, each step checked: nothing said twice in
// a game, every accepted and every computer sentence fits the rule and is in the store, the
// verdicts are the right ones, scores and rounds add up, and a game over has its winner.
// The soak test runs a short form; the soak benchmark the long one.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/poem_store.h"

#include <cstdint>
#include <string>
#include <vector>

struct TSoakFigures {
    int64_t Turns = 0; // submits, hints and giving up
    int64_t Accepted = 0;
    int64_t Refused = 0;
    int64_t Replies = 0;
    int64_t Games = 0;
    int64_t SeveralPlayerGames = 0;
    // What went wrong, the first few; empty when every check held.
    std::vector<std::string> Faults;
    int64_t FaultCount = 0;
};

// Plays until at least `turns` turns are done, games going round keyword and theme rules,
// the plain game and against the computer, alone and with three players.
TSoakFigures PlaySoak(const TPoemStore& store, int64_t turns, uint64_t seed);
