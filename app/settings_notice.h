// Telling the user about a settings file that could not be read: once per file and run on
// reading, and again when saving moved it aside. The boxes name the file, never its content.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/settings.h"

#include <string>

// One box for each file of settings.UnreadableFiles not yet reported in this run.
void ReportUnreadableSettings(const TSettings& settings);

// The unreadable file at path was kept as keptAs and a new one written in its place.
void ReportKeptBrokenSettings(const std::string& path, const std::string& keptAs);
