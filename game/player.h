// A player at the machine (or the computer) and why one leaves a game.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

struct TPlayer {
    std::string Name; // code page 936
    bool Computer = false;
    int32_t Score = 0;
    bool Out = false; // gave up, ran out of time, or (the computer) had nothing left
};

enum class TEndReason { GaveUp, TimeUp, ComputerOut };
