// A fixed-size label that shows its text as it is, and can run a click handler.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <functional>

// Plain text only: no rich text, an ampersand is drawn as it is. Transparent unless made
// opaque; its size stays as given.
class TLabel : public QLabel {
    Q_OBJECT

  public:
    explicit TLabel(QWidget* parent);

    // Opaque labels fill their rectangle with their colour (see SetControlColor).
    void SetTransparent(bool transparent);
    bool Transparent() const { return !autoFillBackground(); }

    // Run by a left click (press and release inside the label) while the label is enabled.
    // A double click counts as one click. Without a handler the click goes on to the
    // parent, as on any label. Exceptions end in the standard error box.
    std::function<void()> OnClick;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    bool FPressed = false;
};

// The height of the label's text laid out as the label draws it: its font, its alignment,
// word-wrapped at `width` when the label wraps.
int WrappedTextHeight(const QLabel* label, int width);
