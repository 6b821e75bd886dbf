// Where this build put the game's program folder and the Jet reader in it (no Qt). Targets
// that include this are given FHL_BIN_DIR.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The build's program folder, with its trailing separator.
inline std::string BuildProgramDir() {
    return std::string(FHL_BIN_DIR) + "/";
}

// The reader program the build makes beside the game.
inline std::string BuildJetReader() {
    return BuildProgramDir() + "feihualing-jet-reader";
}
