// The window's background picture, frame and corner marks.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uMain.h"

#include "app/widgets/colors.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr uint32_t kFrameColor = 6043798;  // (150, 56, 92)
constexpr uint32_t kCornerColor = 4466793; // (105, 40, 68)

// The pixels a 2-pixel pen covers on a straight line from `from` to `to`, as the classic
// Windows drawing does it: a wide pen spans the two pixels x-1..x (or y-1..y) across the
// line, and its round end caps reach both end points, so the arm runs from the start to the
// end pixel inclusive. QPainter would centre the pen between pixels instead, so the arm is
// filled as a rectangle.
QRect TwoPixelLine(const QPoint& from, const QPoint& to) {
    const int left = std::min(from.x(), to.x());
    const int right = std::max(from.x(), to.x());
    const int top = std::min(from.y(), to.y());
    const int bottom = std::max(from.y(), to.y());
    if (from.x() == to.x()) {
        return QRect(QPoint(left - 1, top), QPoint(right, bottom));
    }
    return QRect(QPoint(left, top - 1), QPoint(right, bottom));
}

} // namespace

void TfrmMain::FormPaint(QObject* /*Sender*/) {
    QPainter canvas(this);
    const int W = width();
    const int H = height();
    // Stretched to the client area on every paint: no scaled copy is kept.
    if (FBackground && !FBackground->isNull()) {
        canvas.drawImage(QRect(0, 0, W, H), *FBackground);
    }

    // A 1-pixel outline over columns 4..W-5 and rows 4..H-5, not filled.
    canvas.setPen(QPen(TColorToQColor(kFrameColor), 1));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(4, 4, W - 9, H - 9);

    // Four L-shaped corner marks, each two arms of 20 pixels from its corner point.
    const QColor corner = TColorToQColor(kCornerColor);
    const QPoint arms[][2] = {
        {{8, 8}, {8, 28}},
        {{8, 8}, {28, 8}},
        {{W - 9, 8}, {W - 9, 28}},
        {{W - 9, 8}, {W - 29, 8}},
        {{8, H - 9}, {8, H - 29}},
        {{8, H - 9}, {28, H - 9}},
        {{W - 9, H - 9}, {W - 9, H - 29}},
        {{W - 9, H - 9}, {W - 29, H - 9}},
    };
    for (const auto& arm : arms) {
        canvas.fillRect(TwoPixelLine(arm[0], arm[1]), corner);
    }
}
