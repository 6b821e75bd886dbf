// Exceptions that escape an event handler are reported and the program goes on.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// The program's title: the caption of the standard error box.
inline constexpr const char* kAppTitleUtf8 = "汀墨诗词飞花令";

// Runs a handler; an exception is shown in the standard error box and swallowed.
void RunGuarded(const std::function<void()>& handler);

// Shows the standard error box for an exception message (UTF-8).
void ShowHandlerException(const char* messageUtf8);
