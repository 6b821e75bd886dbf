// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/check_lines.h"

#include "app/load_box.h"
#include "app/load_request.h"
#include "app/message_box.h"
#include "app/settings_notice.h"
#include "config/environment.h"
#include "config/settings.h"
#include "game/line_check.h"
#include "game/options_values.h"
#include "store/load/load_store.h"
#include "store/poem_store.h"
#include "store/text_cp936.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

namespace {

// What the load would have said in a box goes to standard error; the note that a connection
// was made is no news here.
void BoxToStandardError(const TMessageBoxCall& call) {
    if (call.Icon != TMsgIcon::Information) {
        std::fprintf(stderr, "%s: %s\n", AnsiToUtf8(call.Caption).c_str(),
                     AnsiToUtf8(call.Text).c_str());
    }
}

void Report(const TLoadMessage& message) {
    BoxToStandardError(LoadBox(message));
}

// The poems of the source, loaded as the game loads them; false (and the reason on standard
// error) when none was stored.
bool Load(int source, const TEnvironment& environment, const TSettings& settings,
          TPoemStore& store) {
    TSettingsNotices(BoxToStandardError).ReportUnreadable(settings);
    TLoadResult result = LoadSource(GameLoadRequest(source, environment, settings));
    if (!result.ImageNote.empty()) {
        std::fprintf(stderr, "feihualing: poems.fhlstore not used, loading poems.sqlite: %s\n",
                     result.ImageNote.c_str());
    }
    const std::exception_ptr failure = TakeLoaded(store, result);
    for (const TLoadMessage& message : result.Messages) {
        Report(message);
    }
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Error: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "Error: Unknown exception\n");
        }
        return false;
    }
    if (!result.NotConnected) {
        if (const auto empty = EmptyResultMessage(source, store.Count())) {
            Report(*empty);
        }
    }
    return store.Count() > 0;
}

} // namespace

int RunLineCheck(int source, const TEnvironment& environment) {
    const TSettings settings = ReadSettings(environment.ProgramDir);
    TPoemStore store;
    if (!Load(source, environment, settings, store)) {
        return 2;
    }
    const TGameOptions options = OptionsFromValues(settings.Options);
    const TLineCheckCounts counts = CheckLines(store, options, std::cin, std::cout);
    return counts.Refused == 0 ? 0 : 1;
}
