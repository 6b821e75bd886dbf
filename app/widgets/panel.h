// A panel with the classic raised and lowered bevels, which can also serve as a button.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <functional>

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// Draws, from the edge inwards: the outer bevel (BevelWidth pixels), a band of BorderWidth
// pixels in the panel's colour, the inner bevel, and fills the rest with the panel's colour
// (palette role Window, see SetControlColor). Shows no caption.
class TPanel : public QFrame {
    Q_OBJECT

  public:
    explicit TPanel(QWidget* parent);

    void SetBevels(TBevelCut inner, TBevelCut outer, int bevelWidth = 1, int borderWidth = 0);
    TBevelCut BevelInner() const { return FBevelInner; }
    TBevelCut BevelOuter() const { return FBevelOuter; }
    int BevelWidth() const { return FBevelWidth; }
    int BorderWidth() const { return FBorderWidth; }

    // Run by a left click (press and release inside the panel) while the panel is enabled;
    // a double click counts as one click. Exceptions end in the standard error box.
    std::function<void()> OnClick;

    // The bevel colours: the system's button highlight and button shadow.
    static QColor HighlightColor();
    static QColor ShadowColor();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void Paint();

    TBevelCut FBevelInner = TBevelCut::bvNone;
    TBevelCut FBevelOuter = TBevelCut::bvNone;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    bool FPressed = false;
};
