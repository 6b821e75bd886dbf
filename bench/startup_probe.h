// Start-up timing hook of the start-up benchmark's program (bench/startup_main.cpp), never
// of the game's. With FHL_EXIT_AT_FIRST_DIALOG=1 in the environment the program writes
// "first-dialog <ms>" (milliseconds since the process started) to standard output as soon as
// its first dialog is painted, and ends at once. Without it, nothing changes.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Call once, after the application object exists.
void InstallStartupProbe();
