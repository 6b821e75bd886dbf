// The game as the start-up benchmark runs it: the game's own start with the start-up probe
// (bench/startup_probe.h) installed, on the build's program folder.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app_environment.h"
#include "app/application.h"
#include "app/run_game.h"
#include "bench/startup_probe.h"
#include "store/db/jet_provider.h"

int main(int argc, char** argv) {
    TAppEnvironment environment = ProgramEnvironment();
    environment.ProgramDir = FHL_BIN_DIR "/";
    environment.JetReaderPath = JetReaderBeside(environment.ProgramDir);
    TApplication app(argc, argv, environment.Messages);
    InstallStartupProbe();
    return RunGame(environment);
}
