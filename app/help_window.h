// SPDX-License-Identifier: GPL-3.0-or-later
// The help window (F1, the "帮助" caption): the help text, read-only in the screen's Kai face.
// Modal like the other dialogs, so the game waits while it is open (a timed turn holds
// still); Esc, Enter and its "关闭" button close it.
#pragma once

void ShowHelpWindow();
