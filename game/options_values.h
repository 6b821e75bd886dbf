// The options as the key=value lines of the settings file, and back. Unknown keys are
// ignored, and a value that is not one of the allowed ones leaves its option at the default,
// so a hand-edited file never stops the program.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/game_options.h"

#include <string>
#include <utility>
#include <vector>

using TOptionValues = std::vector<std::pair<std::string, std::string>>;

// Later lines win over earlier ones with the same key.
TGameOptions OptionsFromValues(const TOptionValues& values);
TOptionValues OptionsToValues(const TGameOptions& options);

// The time limits the game offers, in seconds; 0 is no limit.
inline constexpr int32_t kTurnTimeLimits[] = {0, 10, 15, 30, 60};
