// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/load_progress.h"

#include "app/fonts.h"
#include "app/qtext.h"

#include <QLabel>
#include <QProgressBar>
#include <chrono>

namespace {
using TClock = std::chrono::steady_clock;

// The bar and the label take every value, but a large load updates them tens of thousands of times,
// and on an X display each repaint waits for the server: they are redrawn at most once a frame.
// Between frames their updates are switched off, so that a new value asks for no repaint.
constexpr TClock::duration kFrame = std::chrono::milliseconds(16);

void AllowRepaintIfFrameDue(QProgressBar* bar, QLabel* label, TClock::time_point& lastFrame) {
    const TClock::time_point now = TClock::now();
    const bool due = now - lastFrame >= kFrame;
    if (due) {
        lastFrame = now;
    }
    // Switching updates back on repaints the widget with what it holds by then.
    bar->setUpdatesEnabled(due);
    label->setUpdatesEnabled(due);
}

} // namespace

QProgressBar* CreateLoadProgressBar(QWidget* window) {
    auto* bar = new QProgressBar(window);
    bar->setGeometry((window->width() - 400) / 2, (window->height() - 60) / 2, 400, 24);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false); // a plain continuous bar
    bar->show();
    bar->raise();
    return bar;
}

QLabel* CreateLoadProgressLabel(QWidget* window, const QProgressBar* bar) {
    auto* label = new QLabel(window);
    label->setGeometry(bar->x(), bar->y() - 28, 400, 20);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(ScreenFont(12));
    label->setAutoFillBackground(true); // opaque
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(60, 30, 0));
    pal.setColor(QPalette::Window, QColor(235, 221, 212));
    label->setPalette(pal);
    label->setText(QString::fromUtf8("你正在连接网络数据库，请稍候......"));
    label->show();
    label->raise();
    return label;
}

void SetLoadProgressCaption(const QProgressBar* /*bar*/, QLabel* label,
                            const std::string& captionAnsi) {
    label->setUpdatesEnabled(true);
    label->setText(AnsiToQString(captionAnsi));
}

std::string ShowLoadProgress(QProgressBar* bar, QLabel* label, int32_t count, int64_t total,
                             std::chrono::steady_clock::time_point& lastFrame) {
    AllowRepaintIfFrameDue(bar, label, lastFrame);
    bar->setValue(count);
    const std::string caption =
        Ansi("正在加载诗词数据...") + std::to_string(count) + "/" + std::to_string(total);
    label->setText(AnsiToQString(caption));
    return caption;
}
