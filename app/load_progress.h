// The remote load's progress display: a bar and a label over the main window. The window
// reports each update to its environment's progress sink, so that tests can watch every one.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class QLabel;
class QProgressBar;
class QWidget;

QProgressBar* CreateLoadProgressBar(QWidget* window);
QLabel* CreateLoadProgressLabel(QWidget* window, const QProgressBar* bar);

// Sets the caption (code page 936).
void SetLoadProgressCaption(const QProgressBar* bar, QLabel* label, const std::string& captionAnsi);

// Bar at count, caption "正在加载诗词数据...count/total"; gives the caption. The bar and the
// label are repainted at most once a frame: lastFrame is when they last were (the caller's,
// from the time point's zero when the bar is new, so that the first update shows at once).
std::string ShowLoadProgress(QProgressBar* bar, QLabel* label, int32_t count, int64_t total,
                             std::chrono::steady_clock::time_point& lastFrame);
