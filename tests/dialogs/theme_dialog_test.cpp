// The theme dialog, driven through its widgets, and who starts a game when.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/dialogs/window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using ThemeDialog = StartedWindow;

const char* const kThemeItems[] = {
    "月亮（月亮、思乡）", "春天（春天、花草）", "秋天（秋天、悲凉）", "边塞（边塞、战争）",
    "友情（友情、送别）", "山水（山水、景色）", "酒（酒、饮酒）",     "爱情（爱情、相思）",
};

TEST_F(ThemeDialog, LooksAsDesignedAndAlwaysOpensOnTheFirstTheme) {
    PretendRunningGame("", "酒（酒、饮酒）", false);
    QString caption, prompt, current;
    QRect promptRect, listRect, confirmRect, cancelRect;
    QSize size;
    QStringList items;
    bool editable = true, focusInList = false, promptWraps = true;
    int promptPixels = 0, listPixels = 0;
    dialogs.Then([&](QDialog& d) {
        caption = d.windowTitle();
        size = d.size();
        auto* label = d.findChild<QLabel*>();
        prompt = label->text();
        promptRect = label->geometry();
        promptWraps = label->wordWrap();
        promptPixels = label->font().pixelSize();
        QComboBox* list = ThemeList(d);
        listRect = list->geometry();
        listPixels = list->font().pixelSize();
        editable = list->isEditable();
        for (int i = 0; i < list->count(); ++i) {
            items << list->itemText(i);
        }
        current = list->currentText();
        focusInList = FocusIn(d) == list;
        confirmRect = ButtonByCaption(d, "开始")->geometry();
        cancelRect = ButtonByCaption(d, "取消")->geometry();
        SendKey(FocusIn(d), Qt::Key_Escape);
    });
    w.AskTheme();
    EXPECT_EQ(caption, Q("选择飞花令主题"));
    EXPECT_EQ(size, QSize(360, 220));
    EXPECT_EQ(prompt, Q("请选择一个主题，诗句须与主题相关："));
    EXPECT_EQ(promptRect, QRect(20, 20, 320, 18));
    EXPECT_FALSE(promptWraps);
    EXPECT_EQ(promptPixels, 16); // 12 points at 96 dpi
    EXPECT_EQ(listRect, QRect(30, 55, 300, 28));
    EXPECT_EQ(listPixels, 17); // 13 points
    EXPECT_FALSE(editable);
    QStringList expected;
    for (const char* item : kThemeItems) {
        expected << Q(item);
    }
    EXPECT_EQ(items, expected);
    EXPECT_EQ(current, Q("月亮（月亮、思乡）"));
    EXPECT_TRUE(focusInList);
    EXPECT_EQ(confirmRect, QRect(90, 130, 80, 30));
    EXPECT_EQ(cancelRect, QRect(190, 130, 80, 30));
}

TEST_F(ThemeDialog, ConfirmingThePreselectedThemeSwitchesToTheThemeRuleAndStarts) {
    PretendRunningGame("月", "", true);
    dialogs.Then(ClickButton("开始"));
    w.AskTheme();
    EXPECT_EQ(w.Setup().FTheme, A("月亮（月亮、思乡）"));
    EXPECT_TRUE(w.Setup().FKeyword.empty());
    EXPECT_FALSE(w.Setup().FKeywordMode);
    EXPECT_TRUE(GameWasRestarted());
}

// Every item is stored whole, chosen with the arrow keys and Enter.
class ThemeChoice : public StartedWindow, public testing::WithParamInterface<int> {};

TEST_P(ThemeChoice, StoresTheWholeItemText) {
    const int position = GetParam();
    dialogs.Then([position](QDialog& d) {
        for (int i = 0; i < position; ++i) {
            SendKey(FocusIn(d), Qt::Key_Down);
        }
        SendKey(FocusIn(d), Qt::Key_Return);
    });
    w.AskTheme();
    EXPECT_EQ(w.Setup().FTheme, A(kThemeItems[position]));
    EXPECT_FALSE(w.Setup().FKeywordMode);
    EXPECT_TRUE(w.Game().Playing());
}

INSTANTIATE_TEST_SUITE_P(Items, ThemeChoice, testing::Range(0, 8));

TEST_F(ThemeDialog, ChoosingFromTheOpenListWithTheMouse) {
    dialogs.Then([](QDialog& d) {
        QComboBox* list = ThemeList(d);
        QTest::mouseClick(list, Qt::LeftButton);
        QAbstractItemView* view = list->view();
        ASSERT_TRUE(view->isVisible());
        const QRect item = view->visualRect(list->model()->index(6, 0));
        // The open list takes no release that comes as fast as a double click would.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseMove(view->viewport(), item.center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(list->currentIndex(), 6);
        QTest::mouseClick(ButtonByCaption(d, "开始"), Qt::LeftButton);
    });
    w.AskTheme();
    EXPECT_EQ(w.Setup().FTheme, A("酒（酒、饮酒）"));
}

// Leaving the dialog without a choice: RuleDialogLeft (keyword_dialog_test.cpp).

} // namespace
