// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/check_lines.h"

#include "app/application.h"
#include "app/message_box.h"
#include "app/uMain.h"
#include "config/settings.h"
#include "game/line_check.h"
#include "game/options_values.h"
#include "store/db/poem_sources.h"
#include "store/text_cp936.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

bool WantsLineCheck(int argc, char** argv) {
    return argc >= 2 && argv[1] != nullptr && std::string_view(argv[1]) == kLineCheckFlag;
}

int RunLineCheck(int argc, char** argv) {
    const std::string arg = argc >= 3 ? argv[2] : "";
    if (argc != 3 || arg.size() != 1 || arg[0] < '0' || arg[0] >= '0' + kPoemSourceCount) {
        std::fprintf(stderr,
                     "usage: %s --check SOURCE < lines\n"
                     "SOURCE is a number from 0 to %d; lines are UTF-8, one a line\n",
                     argv[0], kPoemSourceCount - 1);
        return 2;
    }
    const int source = arg[0] - '0';
    // No window is shown; a display is not needed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    TApplication app(argc, argv);
    // What the load would have said in a box goes to standard error; the note that a
    // connection was made is no news here.
    SetMessageBoxSink([](const TMessageBoxCall& call) {
        if (call.Icon != TMsgIcon::Information) {
            std::fprintf(stderr, "%s: %s\n", AnsiToUtf8(call.Caption).c_str(),
                         AnsiToUtf8(call.Text).c_str());
        }
    });
    int status = 2;
    {
        TfrmMain window;
        window.Setup().FSourceIndex = static_cast<uint8_t>(source);
        bool loaded = false;
        try {
            window.LoadPoems();
            loaded = window.Store().Count() > 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Error: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "Error: Unknown exception\n");
        }
        if (loaded) {
            const TGameOptions options = OptionsFromValues(ReadSettings().Options);
            const TLineCheckCounts counts =
                CheckLines(window.Store(), options, std::cin, std::cout);
            status = counts.Refused == 0 ? 0 : 1;
        }
    }
    SetMessageBoxSink({});
    return status;
}
