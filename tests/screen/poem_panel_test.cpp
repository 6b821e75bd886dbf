// The poem panel: ShowPoem's layout and texts, and showing and hiding by tab and keys.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_window.h"

#include "app/widgets/label.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

namespace {

struct TPanelState {
    QString Title, Author, Text;
    QRect TitleGeometry, AuthorGeometry, RuleGeometry, ScrollGeometry, TextGeometry;
    int ScrollValue;
    bool operator==(const TPanelState&) const = default;
};

TPanelState StateOf(TfrmMain& w) {
    return {w.Screen().FPoemTitleLabel->text(),
            w.Screen().FPoemAuthorLabel->text(),
            w.Screen().FPoemTextLabel->text(),
            w.Screen().FPoemTitleLabel->geometry(),
            w.Screen().FPoemAuthorLabel->geometry(),
            w.Screen().FPoemRule->geometry(),
            w.Screen().FPoemScrollBox->geometry(),
            w.Screen().FPoemTextLabel->geometry(),
            w.Screen().FPoemScrollBox->verticalScrollBar()->value()};
}

int OneLineHeight(const QLabel* label) {
    return QFontMetrics(label->font()).height();
}

std::string LongPoem(int lines) {
    std::string content;
    for (int i = 0; i < lines; ++i) {
        content += A("床前明月光，疑是地上霜。");
    }
    return content;
}

TEST_F(ScreenTest, PanelStartsHiddenWithEmptyCaptions) {
    EXPECT_FALSE(w.PoemPanelVisible());
    EXPECT_TRUE(w.Screen().FPoemPanel->isHidden());
    EXPECT_TRUE(w.Screen().FPoemDivider->isHidden());
    EXPECT_FALSE(w.Screen().FPoemToggle->isHidden());
    EXPECT_EQ(w.Screen().FPoemToggleLabel->text(), Q("诗"));
    EXPECT_EQ(w.Screen().FPoemToggle->toolTip(), Q("显示/隐藏诗词 (F3)"));
    EXPECT_TRUE(w.Screen().FPoemTitleLabel->text().isEmpty());
    EXPECT_TRUE(w.Screen().FPoemAuthorLabel->text().isEmpty());
    EXPECT_TRUE(w.Screen().FPoemTextLabel->text().isEmpty());
}

TEST_F(ScreenTest, ShowPoemFillsAndLaysOutThePanel) {
    w.ShowPoem(A("床前明月光，疑是地上霜。举头望明月，低头思故乡。"), A("静夜思"), A("李白"),
               A("唐"));
    EXPECT_EQ(w.Screen().FPoemTitleLabel->text(), Q("《静夜思》"));
    const int titleHeight = OneLineHeight(w.Screen().FPoemTitleLabel);
    EXPECT_EQ(w.Screen().FPoemTitleLabel->geometry(), QRect(0, 20, 232, titleHeight));
    EXPECT_EQ(w.Screen().FPoemAuthorLabel->text(), Q("【唐】李白"));
    EXPECT_EQ(w.Screen().FPoemAuthorLabel->geometry(), QRect(0, 20 + titleHeight + 4, 232, 22));
    EXPECT_EQ(w.Screen().FPoemRule->geometry(), QRect(20, 20 + titleHeight + 4 + 22 + 10, 192, 2));
    EXPECT_EQ(w.Screen().FPoemTextLabel->text(),
              Q("床前明月光，\r\n疑是地上霜。\r\n举头望明月，\r\n低头思故乡。"));
    EXPECT_EQ(w.Screen().FPoemTextLabel->pos(), QPoint(8, 0));
    EXPECT_EQ(w.Screen().FPoemTextLabel->width(), 208);
    EXPECT_EQ(w.Screen().FPoemTextLabel->height(),
              WrappedTextHeight(w.Screen().FPoemTextLabel, 208));
    EXPECT_GE(w.Screen().FPoemTextLabel->height(), 4 * OneLineHeight(w.Screen().FPoemTextLabel));
    EXPECT_LT(w.Screen().FPoemTextLabel->height(), 5 * OneLineHeight(w.Screen().FPoemTextLabel));
    EXPECT_EQ(w.Screen().FPoemScrollBox->geometry(), QRect(4, 110, 224, 540));
    EXPECT_FALSE(w.PoemPanelVisible()); // filled, not shown
}

TEST_F(ScreenTest, EmptyTitleOrContentChangesNothing) {
    w.ShowPoem(A("白日依山尽，黄河入海流。"), A("登鹳雀楼"), A("王之涣"), A("唐"));
    const TPanelState before = StateOf(w);
    w.ShowPoem(A("床前明月光，"), "", A("李白"), A("唐"));
    EXPECT_EQ(StateOf(w), before);
    w.ShowPoem("", A("静夜思"), A("李白"), A("唐"));
    EXPECT_EQ(StateOf(w), before);

    // Also on the panel as built.
    ScreenTest::TearDown();
    TfrmMain fresh(BuildEnvironment(boxes.Sink()));
    fresh.BuildScreen();
    const TPanelState built = StateOf(fresh);
    fresh.ShowPoem("", "", "", "");
    fresh.ShowPoem(A("床前明月光，"), "", "", "");
    EXPECT_EQ(StateOf(fresh), built);
}

TEST_F(ScreenTest, AuthorLineCases) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"李白", "唐", "【唐】李白"},
        {"李白", "", "李白"},
        {"李白", "  ", "【】李白"},
        {"", "", ""},
    };
    for (const auto& [author, dynasty, expected] : cases) {
        w.ShowPoem(A("床前明月光，"), A("静夜思"), A(author), A(dynasty));
        EXPECT_EQ(w.Screen().FPoemAuthorLabel->text(), Q(expected));
        // Always placed under the title, also when empty.
        EXPECT_EQ(w.Screen().FPoemAuthorLabel->y(), 20 + w.Screen().FPoemTitleLabel->height() + 4);
    }
}

TEST_F(ScreenTest, TwoLineTitleMovesAuthorAndRuleButNotTheScrollBox) {
    w.ShowPoem(A("床前明月光，"), A("静夜思"), A("李白"), A("唐"));
    const TPanelState oneLine = StateOf(w);
    // 12 characters and the two marks: wider than 232 pixels at 18 points.
    w.ShowPoem(A("床前明月光，"), A("春江花月夜春江花月夜春江"), A("张若虚"), A("唐"));
    const TPanelState twoLines = StateOf(w);
    const int grown = twoLines.TitleGeometry.height() - oneLine.TitleGeometry.height();
    EXPECT_GE(grown, OneLineHeight(w.Screen().FPoemTitleLabel));
    EXPECT_EQ(twoLines.TitleGeometry, QRect(0, 20, 232, oneLine.TitleGeometry.height() + grown));
    EXPECT_EQ(twoLines.AuthorGeometry, oneLine.AuthorGeometry.translated(0, grown));
    EXPECT_EQ(twoLines.RuleGeometry, oneLine.RuleGeometry.translated(0, grown));
    EXPECT_EQ(twoLines.ScrollGeometry, QRect(4, 110, 224, 540));
}

TEST_F(ScreenTest, LongPoemShowsAScrollBarAndStartsAtItsFirstLine) {
    Show();
    w.SetPoemPanelVisible(true);
    QScrollBar* bar = w.Screen().FPoemScrollBox->verticalScrollBar();

    w.ShowPoem(A("床前明月光，"), A("静夜思"), A("李白"), A("唐"));
    EXPECT_FALSE(bar->isVisible()); // short: no scroll bar
    EXPECT_EQ(bar->maximum(), 0);

    w.ShowPoem(LongPoem(20), A("长诗"), A("某"), "");
    QCoreApplication::processEvents();
    EXPECT_GT(w.Screen().FPoemTextLabel->height(), 540);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);

    bar->setValue(bar->maximum());
    w.ShowPoem(LongPoem(25), A("又一首长诗"), A("某"), "");
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(w.Screen().FPoemTextLabel->mapTo(w.Screen().FPoemScrollBox, QPoint(0, 0)).y(), 0);

    // Filled while hidden, it also starts at the top when shown.
    bar->setValue(bar->maximum());
    w.SetPoemPanelVisible(false);
    w.ShowPoem(LongPoem(30), A("第三首"), A("某"), "");
    w.SetPoemPanelVisible(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(bar->isVisible());
}

// With its vertical bar shown, the text is narrower than the box's content: it still cannot
// be moved sideways, by the bar, the wheel or the keys.
TEST_F(ScreenTest, PoemTextCannotBeScrolledSideways) {
    Show();
    w.SetPoemPanelVisible(true);
    w.ShowPoem(LongPoem(20), A("长诗"), A("某"), "");
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.Screen().FPoemScrollBox->verticalScrollBar()->isVisible());
    EXPECT_EQ(w.Screen().FPoemScrollBox->horizontalScrollBar()->maximum(), 0);

    QWidget* view = w.Screen().FPoemScrollBox->viewport();
    QWheelEvent wheel(QPointF(20, 20), view->mapToGlobal(QPointF(20, 20)), QPoint(),
                      QPoint(-120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    QTest::keyClick(w.Screen().FPoemScrollBox, Qt::Key_Right);
    EXPECT_EQ(w.Screen().FPoemTextLabel->mapTo(w.Screen().FPoemScrollBox, QPoint(0, 0)).x(), 8);
}

// The tab, its label, F3 and T all flip the panel; two flips return to the first state.
TEST_F(ScreenTest, TogglingByTabLabelF3AndT) {
    Show();
    w.activateWindow();
    w.Screen().FInputEdit->setFocus();
    auto shown = [this] {
        return w.PoemPanelVisible() && w.Screen().FPoemPanel->isVisible() &&
               w.Screen().FPoemDivider->isVisible() &&
               w.Screen().FPoemToggleLabel->text() == Q("隐");
    };
    auto hidden = [this] {
        return !w.PoemPanelVisible() && !w.Screen().FPoemPanel->isVisible() &&
               !w.Screen().FPoemDivider->isVisible() &&
               w.Screen().FPoemToggleLabel->text() == Q("诗");
    };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"tab",
         [this] { QTest::mouseClick(w.Screen().FPoemToggle, Qt::LeftButton, {}, QPoint(1, 1)); }},
        {"label", [this] { QTest::mouseClick(w.Screen().FPoemToggleLabel, Qt::LeftButton); }},
        {"F3", [this] { QTest::keyClick(w.Screen().FInputEdit, Qt::Key_F3); }},
        {"T", [this] { QTest::keyClick(w.Screen().FInputEdit, Qt::Key_T); }},
        {"method", [this] { w.TogglePoemPanel(); }},
    };
    for (const auto& [name, toggle] : ways) {
        ASSERT_TRUE(hidden()) << name;
        toggle();
        EXPECT_TRUE(shown()) << name;
        EXPECT_TRUE(w.Screen().FPoemToggle->isVisible()) << name;
        toggle();
        EXPECT_TRUE(hidden()) << name;
    }
}

TEST_F(ScreenTest, TabStaysAboveTheShownPanel) {
    Show();
    w.SetPoemPanelVisible(true);
    // Columns 558 to 570 are covered by both: the tab wins.
    QWidget* hit = w.childAt(565, 30);
    EXPECT_TRUE(hit == w.Screen().FPoemToggle || hit == w.Screen().FPoemToggleLabel);
    EXPECT_EQ(w.Screen().FPoemToggleLabel->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(w.Screen().FPoemToggle->cursor().shape(), Qt::PointingHandCursor);

    // The tab's tooltip also shows over its label.
    const QPoint at(5, 5);
    QHelpEvent help(QEvent::ToolTip, at, w.Screen().FPoemToggleLabel->mapToGlobal(at));
    QApplication::sendEvent(w.Screen().FPoemToggleLabel, &help);
    EXPECT_EQ(QToolTip::text(), Q("显示/隐藏诗词 (F3)"));
    QToolTip::hideText();
}

} // namespace

namespace {

// Start-up can stop before the screen is built; the panel's methods then do nothing harmful.
TEST(PoemPanelUnbuilt, MethodsLeaveAWindowWithoutScreenAlone) {
    TfrmMain bare(BuildEnvironment());
    bare.ShowPoem(A("床前明月光，"), A("静夜思"), A("李白"), A("唐"));
    bare.SetPoemPanelVisible(false);
    EXPECT_EQ(bare.Screen().FPoemPanel, nullptr);
    EXPECT_FALSE(bare.PoemPanelVisible());
}

} // namespace
