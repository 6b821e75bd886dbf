// Telling the user about a settings file that could not be read: once per file while it
// stays unreadable (the window reads its settings at start and at every load), and again when
// saving moved it aside. The boxes name the file, never its content.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/message_box.h"
#include "config/settings.h"

#include <set>
#include <string>

class TSettingsNotices {
  public:
    // The boxes go to boxes.
    explicit TSettingsNotices(TMessageBoxSink boxes);

    // One box for each file of settings.UnreadableFiles not reported since it last read well.
    void ReportUnreadable(const TSettings& settings);

    // The unreadable file at path was kept as keptAs and a new one written in its place; the
    // path may break again later, and that is news again.
    void ReportKeptBroken(const std::string& path, const std::string& keptAs);

  private:
    TMessageBoxSink FBoxes;
    std::set<std::string> FReported;
};
