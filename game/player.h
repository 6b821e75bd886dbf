// A player at the machine (or the computer) and why one leaves a game.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TPlayer {
    // The name given (code page 936); empty for the one player of the plain game and the
    // computer, whom the screen names.
    std::string Name;
    bool Computer = false;
    int32_t Score = 0;
    bool Out = false; // gave up, ran out of time, or (the computer) had nothing left
    int Team = -1;    // index into the game's teams; -1 when the game has none
};

// A team of players taking turns together (甲队, 乙队, or the computer on its own).
struct TTeam {
    std::string Name;         // the name given (code page 936); empty: the screen names it
    std::vector<int> Members; // player indices, in turn order
    int Last = -1;            // the member who played the team's last turn
    int Side = -1;            // 0 or 1 for the players' sides (甲队, 乙队); -1: the computer
};

enum class TEndReason { GaveUp, TimeUp, ComputerOut };
