// The game: the main window made with the environment, its start-up, then the event loop
// until it closes. The caller has made the application object (TApplication). An exception
// that reaches here ends the game after a box with caption "Error".
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct TAppEnvironment;

int RunGame(const TAppEnvironment& environment);
