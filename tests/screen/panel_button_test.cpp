// Panel buttons: the panel and its caption run one handler; disabled, nothing happens.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_window.h"

#include "app/fonts.h"
#include "app/widgets/make.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <functional>
#include <stdexcept>

namespace {

class PanelButton : public testing::Test {
  protected:
    void SetUp() override {
        window.resize(200, 100);
        button = NewPanelButton(&window, QRect(10, 10, 90, 36));
        caption = NewPanelButtonCaption(button, 10, A("关键字"));
        SetPanelButtonClick(button, caption, [this] { ++clicks; });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    TPanel* button = nullptr;
    TLabel* caption = nullptr;
    int clicks = 0;
};

TEST_F(PanelButton, PanelAndCaptionBothRunTheHandler) {
    EXPECT_EQ(caption->geometry(), QRect(0, 0, 90, 36));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1)); // on the bevel, off the caption
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    QTest::mouseClick(caption, Qt::RightButton);
    EXPECT_EQ(clicks, 2);
}

// A double click as the platform delivers it: press, release, then a double-click event in
// place of the second press, and its release.
void DoubleClick(QWidget* target) {
    const QPoint at(5, 5);
    QTest::mousePress(target, Qt::LeftButton, {}, at);
    QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), target->mapToGlobal(QPointF(at)),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &second);
    QTest::mouseRelease(target, Qt::LeftButton, {}, at);
}

TEST_F(PanelButton, ADoubleClickIsOneClick) {
    const std::pair<const char*, QWidget*> targets[] = {{"panel", button}, {"caption", caption}};
    for (const auto& [where, target] : targets) {
        clicks = 0;
        DoubleClick(target);
        EXPECT_EQ(clicks, 1) << where;
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(clicks, 2) << where << ": the next click counts again";
    }
}

TEST_F(PanelButton, AnExceptionInTheHandlerShowsTheStandardBox) {
    TMessageBoxRecorder boxes;
    SetPanelButtonClick(button, caption, [] { throw std::runtime_error("broken click"); });
    QTest::mouseClick(caption, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
    ASSERT_EQ(boxes.Calls.size(), 2u);
    EXPECT_EQ(boxes.Calls[0].Text, "broken click.");
    EXPECT_EQ(boxes.Calls[0].Caption, A("汀墨诗词飞花令"));
    EXPECT_EQ(boxes.Calls[0].Icon, TMsgIcon::Error);
}

TEST_F(PanelButton, PressThenReleaseOutsideIsNoClick) {
    QTest::mousePress(caption, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(300, 5));
    EXPECT_EQ(clicks, 0);
}

TEST_F(PanelButton, DisabledDoesNothingAndLooksTheSame) {
    const QImage before = window.grab().toImage();
    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(window.grab().toImage(), before);
    button->setEnabled(true);
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PanelButton, HandCursorNoFocusAndClassicBevels) {
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(caption->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(caption->focusPolicy(), Qt::NoFocus);

    // Outer bevel lowered (shadow top-left, highlight bottom-right), inner raised inside it.
    const QImage img = button->grab().toImage();
    const QColor shadow = TPanel::ShadowColor();
    const QColor light = TPanel::HighlightColor();
    EXPECT_EQ(img.pixelColor(0, 0), shadow);
    EXPECT_EQ(img.pixelColor(0, 34), shadow);
    EXPECT_EQ(img.pixelColor(88, 0), shadow);
    EXPECT_EQ(img.pixelColor(89, 0), light);
    EXPECT_EQ(img.pixelColor(0, 35), light);
    EXPECT_EQ(img.pixelColor(89, 35), light);
    EXPECT_EQ(img.pixelColor(1, 1), light);
    EXPECT_EQ(img.pixelColor(88, 34), shadow);
    EXPECT_EQ(img.pixelColor(2, 2), QColor(220, 190, 160));
}

// Outer bevel raised, a band of the border width in the panel's colour, inner bevel lowered.
TEST_F(ScreenTest, StatusAndHistoryPanelsShowTheirBevels) {
    const std::pair<QFrame*, int> panels[] = {{w.Screen().FStatusPanel, 1},
                                              {w.Screen().FHistoryPanel, 2}};
    const QColor light = TPanel::HighlightColor();
    const QColor shadow = TPanel::ShadowColor();
    for (auto [panel, border] : panels) {
        const QImage img = panel->grab().toImage();
        const QColor fill = panel->palette().color(QPalette::Window);
        const int r = panel->width() - 1;
        const int b = panel->height() - 1;
        const int inner = 1 + border; // first ring of the inner bevel
        EXPECT_EQ(img.pixelColor(0, 0), light);
        EXPECT_EQ(img.pixelColor(0, b / 2), light);
        EXPECT_EQ(img.pixelColor(r, 0), shadow);
        EXPECT_EQ(img.pixelColor(r / 2, b), shadow);
        for (int i = 1; i < inner; ++i) {
            EXPECT_EQ(img.pixelColor(i, b / 2), fill) << border;
            EXPECT_EQ(img.pixelColor(r - i, b / 2), fill) << border;
        }
        EXPECT_EQ(img.pixelColor(inner, b / 2), shadow) << border;
        EXPECT_EQ(img.pixelColor(r / 2, inner), shadow) << border;
        EXPECT_EQ(img.pixelColor(r - inner, b / 2), light) << border;
        EXPECT_EQ(img.pixelColor(r / 2, b - inner), light) << border;
        EXPECT_EQ(img.pixelColor(inner + 1, b - inner - 1), fill) << border;
    }
}

// The screen's own buttons: GiveUp ends a running game from the panel and from its caption.
TEST_F(ScreenTest, GiveUpRunsFromPanelAndCaptionOnlyWhileEnabled) {
    Show();
    const std::pair<const char*, std::function<void()>> clicks[] = {
        {"panel",
         [this] { QTest::mouseClick(w.Screen().FGiveUpButton, Qt::LeftButton, {}, QPoint(1, 1)); }},
        {"caption", [this] { QTest::mouseClick(w.Screen().FGiveUpLabel, Qt::LeftButton); }},
    };
    for (const auto& [where, click] : clicks) {
        w.StartGame();
        w.Screen().FGiveUpButton->setEnabled(true);
        click();
        EXPECT_FALSE(w.Game().Playing()) << where;

        w.StartGame();
        w.Screen().FGiveUpButton->setEnabled(false);
        click();
        EXPECT_TRUE(w.Game().Playing()) << where << " while disabled";
    }
}

TEST_F(ScreenTest, EveryCommandHasItsHandlerOnPanelAndCaption) {
    const std::pair<QFrame*, QLabel*> buttons[] = {
        {w.Screen().FSubmitButton, w.Screen().FSubmitLabel},
        {w.Screen().FGiveUpButton, w.Screen().FGiveUpLabel},
        {w.Screen().FKeywordButton, w.Screen().FKeywordButtonLabel},
        {w.Screen().FThemeButton, w.Screen().FThemeButtonLabel},
        {w.Screen().FRestartButton, w.Screen().FRestartButtonLabel},
        {w.Screen().FSwitchSourceButton, w.Screen().FSwitchSourceButtonLabel},
        {w.Screen().FPoemToggle, w.Screen().FPoemToggleLabel},
    };
    for (auto [frame, label] : buttons) {
        auto* panel = qobject_cast<TPanel*>(frame);
        auto* caption = qobject_cast<TLabel*>(label);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(panel->OnClick) << label->text().toStdString();
        EXPECT_TRUE(caption->OnClick) << label->text().toStdString();
        EXPECT_EQ(panel->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(caption->Transparent());
    }
}

// The poem tab and the submit button, double-clicked: the panel flips once, one answer goes.
TEST_F(ScreenTest, ADoubleClickOnTheTabOrSubmitIsOneClick) {
    Show();
    for (QWidget* tab : {static_cast<QWidget*>(w.Screen().FPoemToggle),
                         static_cast<QWidget*>(w.Screen().FPoemToggleLabel)}) {
        const bool before = w.PoemPanelVisible();
        DoubleClick(tab);
        EXPECT_NE(w.PoemPanelVisible(), before);
    }

    w.Setup().FKeyword = A("月");
    w.Setup().FKeywordMode = true;
    w.StartGame();
    w.Screen().FInputEdit->setText(Q("床前明月光"));
    DoubleClick(w.Screen().FSubmitLabel);
    // One refusal (the store is empty); a second submit would have said the box is empty.
    EXPECT_NE(w.Screen().FMessageLabel->text(), Q("请输入诗句！"));
    EXPECT_EQ(w.Game().Round(), 0);
}

// An ampersand in a caption is drawn as it is: no accelerator, no underline.
TEST(ScreenLabel, AmpersandIsDrawnLiterally) {
    QWidget window;
    window.resize(200, 30);
    TLabel* label = NewLabel(&window, QRect(0, 0, 200, 30), Qt::AlignLeft | Qt::AlignTop, false,
                             ScreenFont(12), Qt::black, "A&B <b>x</b>");
    QImage shown(200, 30, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::white);
    label->render(&shown, QPoint(), QRegion(), QWidget::RenderFlags()); // text only

    QImage expected(200, 30, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.setFont(ScreenFont(12));
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 200, 30), Qt::AlignLeft | Qt::AlignTop, "A&B <b>x</b>");
    painter.end();
    EXPECT_EQ(shown, expected);
}

} // namespace
