// The window's own painting: background picture, frame and corner marks, pixel by pixel.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_window.h"

#include <QImage>
#include <QPainter>
#include <set>
#include <utility>

namespace {

const QColor kFrame(150, 56, 92);
const QColor kCorner(105, 40, 68);
const QColor kFlat(245, 235, 220);
const QColor kWindowColor(125, 221, 239);
const QColor kBorderPanels(90, 98, 122);

using TPixels = std::set<std::pair<int, int>>;

void AddRect(TPixels& pixels, int left, int top, int right, int bottom) {
    for (int x = left; x <= right; ++x) {
        for (int y = top; y <= bottom; ++y) {
            pixels.insert({x, y});
        }
    }
}

// The corner marks as the classic 2-pixel pen leaves them at 800 x 715: each arm covers the
// two pixels before and at its line (x-1..x, y-1..y), from its corner point to its end point.
TPixels CornerMarkPixels() {
    TPixels p;
    AddRect(p, 7, 8, 8, 28);        // top left, downward
    AddRect(p, 8, 7, 28, 8);        // top left, rightward
    AddRect(p, 790, 8, 791, 28);    // top right, downward
    AddRect(p, 771, 7, 791, 8);     // top right, leftward
    AddRect(p, 7, 686, 8, 706);     // bottom left, upward
    AddRect(p, 8, 705, 28, 706);    // bottom left, rightward
    AddRect(p, 790, 686, 791, 706); // bottom right, upward
    AddRect(p, 771, 705, 791, 706); // bottom right, leftward
    return p;
}

// The window's own painting only, without its controls.
QImage PaintWindowOnly(TfrmMain& w) {
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

class PaintTest : public testing::Test {
  protected:
    void SetUp() override {
        // As start-up makes it without a picture file.
        w.SetBackground(std::make_unique<QImage>(800, 715, QImage::Format_RGB32));
        w.Background()->fill(kFlat);
    }
    TfrmMain w{BuildEnvironment()};
};

TEST_F(PaintTest, FrameOutlineCoversColumnsAndRowsFourInside) {
    const QImage img = PaintWindowOnly(w);
    for (int y = 4; y <= 710; ++y) {
        ASSERT_EQ(img.pixelColor(4, y), kFrame) << y;
        ASSERT_EQ(img.pixelColor(795, y), kFrame) << y;
        ASSERT_EQ(img.pixelColor(3, y), kFlat) << y;
        ASSERT_EQ(img.pixelColor(796, y), kFlat) << y;
        if (y > 4 && y < 710) {
            ASSERT_EQ(img.pixelColor(5, y), kFlat) << y;
            ASSERT_EQ(img.pixelColor(794, y), kFlat) << y;
        }
    }
    for (int x = 4; x <= 795; ++x) {
        ASSERT_EQ(img.pixelColor(x, 4), kFrame) << x;
        ASSERT_EQ(img.pixelColor(x, 710), kFrame) << x;
        ASSERT_EQ(img.pixelColor(x, 3), kFlat) << x;
        ASSERT_EQ(img.pixelColor(x, 711), kFlat) << x;
    }
    EXPECT_EQ(img.pixelColor(400, 357), kFlat); // not filled
}

TEST_F(PaintTest, CornerMarksCoverExactlyTheirPixels) {
    const QImage img = PaintWindowOnly(w);
    const TPixels marks = CornerMarkPixels();
    // Every pixel of the four 40 x 40 corner squares inside the frame.
    const QRect corners[] = {
        {5, 5, 40, 40}, {755, 5, 40, 40}, {5, 670, 40, 40}, {755, 670, 40, 40}};
    for (const QRect& area : corners) {
        for (int x = area.left(); x <= area.right(); ++x) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const bool inMark = marks.count({x, y}) != 0;
                ASSERT_EQ(img.pixelColor(x, y), inMark ? kCorner : kFlat) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(img.pixelColor(791, 8), kCorner);
    EXPECT_EQ(img.pixelColor(8, 706), kCorner);
}

TEST_F(PaintTest, WithoutAPictureTheWindowColourShowsBehindTheFrame) {
    w.SetBackground(nullptr);
    QImage img = PaintWindowOnly(w);
    EXPECT_EQ(img.pixelColor(400, 357), kWindowColor);
    EXPECT_EQ(img.pixelColor(4, 300), kFrame);
    EXPECT_EQ(img.pixelColor(8, 20), kCorner);

    w.SetBackground(std::make_unique<QImage>()); // empty
    img = PaintWindowOnly(w);
    EXPECT_EQ(img.pixelColor(400, 357), kWindowColor);
}

TEST_F(PaintTest, NonSquarePictureIsStretchedOverTheClientArea) {
    // 4 x 2 pixels: each half of each row its own colour.
    QImage picture(4, 2, QImage::Format_RGB32);
    const QColor quarters[2][2] = {{Qt::red, Qt::green}, {Qt::blue, Qt::yellow}};
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y) {
            picture.setPixelColor(x, y, quarters[y][x / 2]);
        }
    }
    *w.Background() = picture;
    const QImage img = PaintWindowOnly(w);
    const std::pair<QPoint, QColor> probes[] = {
        {{0, 0}, Qt::red},      {{2, 2}, Qt::red},        {{395, 350}, Qt::red},
        {{405, 2}, Qt::green},  {{797, 350}, Qt::green},  {{2, 365}, Qt::blue},
        {{395, 712}, Qt::blue}, {{405, 365}, Qt::yellow}, {{799, 714}, Qt::yellow},
    };
    for (const auto& [at, color] : probes) {
        EXPECT_EQ(img.pixelColor(at), color) << at.x() << "," << at.y();
    }
    EXPECT_EQ(img.pixelColor(4, 300), kFrame);      // drawn over the picture
    EXPECT_EQ(w.Background()->size(), QSize(4, 2)); // no scaled copy kept
}

// What the user sees: the frame's side edges and all marks between the border panels.
TEST_F(ScreenTest, ShownWindowKeepsFrameAndMarksVisible) {
    w.SetBackground(std::make_unique<QImage>(800, 715, QImage::Format_RGB32));
    w.Background()->fill(kFlat);
    Show();
    for (bool panelShown : {false, true}) {
        w.SetPoemPanelVisible(panelShown);
        const QImage img = w.grab().toImage();
        for (int y = 0; y <= 5; ++y) {
            ASSERT_EQ(img.pixelColor(400, y), kBorderPanels);
            ASSERT_EQ(img.pixelColor(400, 709 + y), kBorderPanels);
        }
        for (int y = 6; y <= 708; ++y) {
            ASSERT_EQ(img.pixelColor(4, y), kFrame) << y;
            ASSERT_EQ(img.pixelColor(795, y), kFrame) << y;
        }
        for (const auto& [x, y] : CornerMarkPixels()) {
            if (y >= 6 && y <= 708) {
                ASSERT_EQ(img.pixelColor(x, y), kCorner) << x << "," << y << " " << panelShown;
            }
        }
        // A repaint draws the same picture again.
        w.repaint();
        EXPECT_EQ(w.grab().toImage(), img);
    }
}

} // namespace
