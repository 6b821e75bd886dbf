// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/panel.h"

#include "app/handler_guard.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// One ring of a 3-D frame on the rectangle (l, t)-(r, b), last column and row included:
// the top colour takes the left column and the top row, the bottom colour the right column
// and the bottom row, corners included (it is drawn last and wins the bottom-left pixel).
void FrameRing(QPainter& p, int l, int t, int r, int b, const QColor& top, const QColor& bottom) {
    if (r < l || b < t) {
        return;
    }
    p.fillRect(QRect(QPoint(l, t), QPoint(l, b)), top);
    p.fillRect(QRect(QPoint(l, t), QPoint(r, t)), top);
    p.fillRect(QRect(QPoint(r, t), QPoint(r, b)), bottom);
    p.fillRect(QRect(QPoint(l, b), QPoint(r, b)), bottom);
}

// Draws a bevel of `width` rings starting at `inset` pixels from the edge.
void DrawBevel(QPainter& p, const QRect& area, int inset, int width, TBevelCut cut) {
    if (cut == TBevelCut::bvNone) {
        return;
    }
    const QColor top =
        cut == TBevelCut::bvRaised ? TPanel::HighlightColor() : TPanel::ShadowColor();
    const QColor bottom =
        cut == TBevelCut::bvRaised ? TPanel::ShadowColor() : TPanel::HighlightColor();
    for (int i = inset; i < inset + width; ++i) {
        FrameRing(p, area.left() + i, area.top() + i, area.right() - i, area.bottom() - i, top,
                  bottom);
    }
}

} // namespace

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
}

void TPanel::SetBevels(TBevelCut inner, TBevelCut outer, int bevelWidth, int borderWidth) {
    FBevelInner = inner;
    FBevelOuter = outer;
    FBevelWidth = bevelWidth;
    FBorderWidth = borderWidth;
    update();
}

QColor TPanel::HighlightColor() {
    return QColor(255, 255, 255);
}
QColor TPanel::ShadowColor() {
    return QColor(160, 160, 160);
}

void TPanel::paintEvent(QPaintEvent* /*event*/) {
    RunGuarded([this] { Paint(); });
}

void TPanel::Paint() {
    QPainter p(this);
    const QRect area = rect();
    p.fillRect(area, palette().color(QPalette::Window));
    int inset = 0;
    if (FBevelOuter != TBevelCut::bvNone) {
        DrawBevel(p, area, inset, FBevelWidth, FBevelOuter);
        inset += FBevelWidth;
    }
    inset += FBorderWidth; // already in the panel's colour
    DrawBevel(p, area, inset, FBevelWidth, FBevelInner);
}

void TPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        FPressed = true;
    }
    event->accept();
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = FPressed;
    FPressed = false;
    event->accept();
    if (wasPressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()) && isEnabled() && OnClick) {
        RunGuarded(OnClick);
    }
}

void TPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click starts no click of its own: the first one counted.
    event->accept();
}
