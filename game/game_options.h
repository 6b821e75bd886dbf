// Options beyond the described game, chosen in the options dialog and kept in the user's
// settings file. At their defaults the game behaves exactly as without them.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/sentence_tests.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// How much of the source the computer knows when it picks its reply.
enum class TComputerLevel : uint8_t {
    Erudite,   // 博学: every poem
    Practiced, // 熟读: the best known fifth
    Beginner,  // 初学: the best known twentieth
};

struct TGameOptions {
    TComputerLevel ComputerLevel = TComputerLevel::Erudite;
    bool HighlightKeyword = true;     // 突出关键字
    bool TraditionalInput = true;     // 繁体输入
    int32_t TurnTimeLimitSeconds = 0; // 限时: 0 (不限时), 10, 15, 30 or 60
    bool SuggestCorrection = true;    // 纠错提示: a line not found offers the nearest one
    bool Readings = true;             // 异文: a reading of a sentence counts as that sentence
    // 轮流对诗: the names of the players at the machine (code page 936); with fewer than two
    // the game is the single player's.
    std::array<std::string, 4> PlayerNames;
    // 分队: the players put in two teams (PlayerTeams: 0 or 1 for each name), named by
    // TeamNames (empty: 甲队, 乙队). Kept for this run only, like the names.
    bool Teams = false;
    std::array<uint8_t, 4> PlayerTeams{};
    std::array<std::string, 2> TeamNames;
    // 玩法: how the keyword rule is played.
    TPlayKind PlayKind = TPlayKind::Plain;
};

// The names given, in order, without the empty ones.
inline std::vector<std::string> GivenPlayerNames(const TGameOptions& options) {
    std::vector<std::string> names;
    for (const std::string& name : options.PlayerNames) {
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    return names;
}

// The team of each given name, in the same order; empty when the players are not in teams.
inline std::vector<int> GivenPlayerTeams(const TGameOptions& options) {
    std::vector<int> teams;
    if (!options.Teams) {
        return teams;
    }
    for (size_t i = 0; i < options.PlayerNames.size(); ++i) {
        if (!options.PlayerNames[i].empty()) {
            teams.push_back(options.PlayerTeams[i] == 1 ? 1 : 0);
        }
    }
    return teams;
}
