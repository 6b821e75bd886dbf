// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/handler_guard.h"

#include "app/application.h"
#include "app/message_box.h"
#include "app/qtext.h"

#include <cstdio>
#include <exception>
#include <string>

void ShowHandlerException(const char* messageUtf8) {
    std::string text = messageUtf8 != nullptr ? messageUtf8 : "";
    // The standard report ends the message with a full stop when it has none.
    if (!text.empty() && text.back() != '.') {
        text += '.';
    }
    const TMessageBoxCall call{Ansi(text), Ansi(kAppTitleUtf8), TMsgIcon::Error};
    if (const TApplication* app = TApplication::Running()) {
        app->ShowErrorBox(call);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowHandlerException(e.what());
    } catch (...) {
        ShowHandlerException("Unknown exception");
    }
}
