// What a client knows of its room: the rule and state, the seats with their scores, and the
// history in the server's order. Texts are code page 936, converted from the wire's UTF-8.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/sentence_tests.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class TRoomPhase { Waiting, Playing, Paused, Ended };

struct TRoomSetup {
    TRule Rule;
    int Source = 0;           // the poem source every game of the room has loaded (0 to 4)
    int CountdownSeconds = 0; // 0: no countdown
    int Teams = 0;            // 0, or 2 to 4 teams taking turns
};

struct TRoomSeat {
    int Seat = 0; // 1, 2, … in joining order
    std::string Name;
    int Team = 0; // 0 without teams
    int Score = 0;
    bool In = true;       // still in the round
    bool Removed = false; // removed by the teacher
};

enum class TRoomEntryKind { Line, Join, Start, Pause, TimeUp, Absent, Remove, End, Other };

struct TRoomEntry {
    int Number = 0;
    TRoomEntryKind Kind = TRoomEntryKind::Other;
    int Seat = 0; // 0: the teacher or nobody
    std::string Name;
    std::string Text; // the line said, or the name that joined
};

struct TRoomView {
    TRoomSetup Setup;
    TRoomPhase Phase = TRoomPhase::Waiting;
    int TurnSeat = 0; // 0: nobody's turn
    // Milliseconds left of the turn by the server's clock when it was read.
    std::optional<int> TurnLeftMs;
    std::vector<TRoomSeat> Seats;
    std::vector<TRoomEntry> History;

    const TRoomSeat* FindSeat(int seat) const {
        for (const TRoomSeat& s : Seats) {
            if (s.Seat == seat) {
                return &s;
            }
        }
        return nullptr;
    }
    int LastNumber() const { return History.empty() ? 0 : History.back().Number; }
};
