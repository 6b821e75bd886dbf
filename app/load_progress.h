// The remote load's progress display: a bar and a label over the main window. Each update
// goes through here, so that tests can watch every one of them.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QWidget;

QProgressBar* CreateLoadProgressBar(QWidget* window);
QLabel* CreateLoadProgressLabel(QWidget* window, const QProgressBar* bar);

// Sets the caption (code page 936) and lets the window process its pending messages.
void SetLoadProgressCaption(const QProgressBar* bar, QLabel* label, const std::string& captionAnsi);

// Bar at count, caption "正在加载诗词数据...count/total", then pending messages processed.
void ShowLoadProgress(QProgressBar* bar, QLabel* label, int32_t count, int64_t total);

// Lets the window process its pending messages.
void ProcessPendingMessages();

// Tests: called after every caption change, with the bar's position and the caption, before
// messages are processed. Pass {} to stop.
using TLoadProgressSink = std::function<void(int position, const std::string& captionAnsi)>;
void SetLoadProgressSink(TLoadProgressSink sink);
