// SPDX-License-Identifier: GPL-3.0-or-later
// The text of the help window: how to play, the rules, the keys, the options and where the
// poems come from.
#pragma once

#include <string>

// In code page 936, lines ending in '\n'.
std::string HelpText();
