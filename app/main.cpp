// Program entry: reads the command line (app/command_line.h), builds the environment once and
// runs the game, or one of the starts without a window.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app_environment.h"
#include "app/application.h"
#include "app/check_lines.h"
#include "app/command_line.h"
#include "app/load_report.h"
#include "app/run_game.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    const TCommandLine command = ReadCommandLine(argc, argv);
    if (command.Mode == TRunMode::Refused) {
        std::fputs(command.Refusal.c_str(), stderr);
        return 2;
    }
    const TAppEnvironment environment = ProgramEnvironment();
    if (command.Mode == TRunMode::LoadReport || command.Mode == TRunMode::LineCheck) {
        // No window and no display: the loader runs on its own.
        QCoreApplication app(argc, argv);
        return command.Mode == TRunMode::LoadReport ? RunLoadReport(command.Source, environment)
                                                    : RunLineCheck(command.Source, environment);
    }
    TApplication app(argc, argv, environment.Messages);
    return RunGame(environment);
}
