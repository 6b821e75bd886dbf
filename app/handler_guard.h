// Exceptions that escape an event handler are reported and the program goes on.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <utility>

// The program's title: the caption of the standard error box.
inline constexpr const char* kAppTitleUtf8 = "汀墨诗词飞花令";

// Runs a handler; an exception is shown in the standard error box and swallowed.
void RunGuarded(const std::function<void()>& handler);

// The handler wrapped in the guard, for handing to Qt (a connection, a timer).
template <class F> std::function<void()> Guarded(F handler) {
    return [handler = std::move(handler)] { RunGuarded(handler); };
}

// Shows the standard error box for an exception message (UTF-8).
void ShowHandlerException(const char* messageUtf8);
