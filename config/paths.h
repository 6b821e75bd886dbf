// The directory of the running executable, where the program finds its data files.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Full path of the executable's directory with a trailing separator (UTF-8).
std::string ProgramDir();

// Tests point the program at a folder of their own; empty restores the real one.
void SetProgramDirOverride(const std::string& dir);
