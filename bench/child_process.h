// Runs a program and waits for it: for the psql fetch and the start-up time.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

struct TChildResult {
    int ExitCode = -1;
    std::string FirstLine;       // first line the child wrote to standard output
    double FirstLineSeconds = 0; // from just before the start to that line
    double ExitSeconds = 0;      // from just before the start to its end
};

// extraEnv holds NAME=VALUE entries added to (or replacing in) this process's environment.
// Standard error goes to /dev/null. Throws std::runtime_error when the program cannot start.
TChildResult RunChild(const std::vector<std::string>& argv,
                      const std::vector<std::string>& extraEnv);
