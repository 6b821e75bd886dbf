// What the player chose for the next game in the setup dialogs and the options dialog: the
// source, the mode, the rule and the options. The game takes a copy when it starts.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/game_options.h"

#include <cstdint>
#include <string>

struct TGameSetup {
    uint8_t FSourceIndex = 0;
    bool FVersusComputer = false;
    std::string FKeyword;
    std::string FTheme;
    bool FKeywordMode = false;
    // Options beyond the described game (all at their defaults until the user changes them),
    // as chosen in the options dialog and saved; the next game starts with them.
    TGameOptions FOptions;
};
