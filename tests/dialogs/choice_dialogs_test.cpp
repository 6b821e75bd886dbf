// The poem source and game mode dialogs, driven through their widgets.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uMain.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_test_support.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// What a look at an open dialog found.
struct TFrameLook {
    QString caption;
    QSize size, minSize, maxSize;
    Qt::WindowFlags flags;
    bool hasParent = true;
    bool modal = false;
    QRect group;
    QString groupCaption;
    QStringList items;
    int checked = -1;
    QRect confirm, cancel;
    QString confirmCaption, cancelCaption;
    bool confirmIsDefault = false, cancelIsDefault = true;
    QPoint offCentre; // the window's centre, frame included, less the screen's
    QPointer<QDialog> dialog;
};

TDialogDriver::TStep LookAt(TFrameLook& look) {
    return [&look](QDialog& d) {
        look.caption = d.windowTitle();
        look.size = d.size();
        look.minSize = d.minimumSize();
        look.maxSize = d.maximumSize();
        look.flags = d.windowFlags();
        look.hasParent = d.parentWidget() != nullptr;
        look.modal = d.isModal();
        if (auto* group = d.findChild<QGroupBox*>()) {
            look.group = group->geometry();
            look.groupCaption = group->title();
        }
        for (auto* item : RadioItems(d)) {
            look.items << item->text();
        }
        look.checked = CheckedItem(d);
        const auto buttons = d.findChildren<QPushButton*>();
        if (buttons.size() == 2) {
            look.confirm = buttons[0]->geometry();
            look.confirmCaption = buttons[0]->text();
            look.confirmIsDefault = buttons[0]->isDefault();
            look.cancel = buttons[1]->geometry();
            look.cancelCaption = buttons[1]->text();
            look.cancelIsDefault = buttons[1]->isDefault();
        }
        look.offCentre = d.frameGeometry().center() - d.screen()->geometry().center();
        look.dialog = &d;
    };
}

void ExpectDialogFrame(const TFrameLook& look, QSize client) {
    EXPECT_EQ(look.size, client);
    EXPECT_EQ(look.minSize, client);
    EXPECT_EQ(look.maxSize, client);
    EXPECT_FALSE(look.hasParent);
    EXPECT_TRUE(look.modal);
    EXPECT_TRUE(look.flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(look.flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(look.flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(look.confirmIsDefault);
    EXPECT_FALSE(look.cancelIsDefault);
    EXPECT_EQ(look.cancelCaption, Q("取消"));
    EXPECT_LE(look.offCentre.manhattanLength(), 2)
        << look.offCentre.x() << "," << look.offCentre.y();
    EXPECT_TRUE(look.dialog.isNull()) << "the dialog outlived its call";
}

TEST(SourceDialog, LooksAsDesignedAndPreselectsTheCurrentSource) {
    TfrmMain w(BuildEnvironment());
    w.Setup().FSourceIndex = 3;
    TFrameLook look;
    TDialogDriver driver;
    driver.Then(Both(LookAt(look), ClickButton("取消")));
    EXPECT_FALSE(w.ChooseSource());
    EXPECT_EQ(look.caption, Q("选择诗词范围"));
    ExpectDialogFrame(look, QSize(320, 240));
    EXPECT_EQ(look.group, QRect(20, 20, 280, 150));
    EXPECT_EQ(look.groupCaption, Q("请选择诗词来源："));
    EXPECT_EQ(look.items, QStringList({Q("唐诗三百首"), Q("小学诗词"), Q("初中诗词"), Q("高中诗词"),
                                       Q("其他诗词")}));
    EXPECT_EQ(look.checked, 3);
    EXPECT_EQ(look.confirm, QRect(80, 185, 80, 30));
    EXPECT_EQ(look.confirmCaption, Q("确定"));
    EXPECT_EQ(look.cancel, QRect(170, 185, 80, 30));
    EXPECT_EQ(w.Setup().FSourceIndex, 3);
}

// Each way of leaving the dialog, after picking the third item with the mouse.
struct CloseCase {
    const char* name;
    TDialogDriver::TStep close;
    bool confirmed;
};

std::vector<CloseCase> CloseCases() {
    return {{"ConfirmButton", ClickButton("确定"), true},
            {"Enter", PressKey(Qt::Key_Return), true},
            {"CancelButton", ClickButton("取消"), false},
            {"Esc", PressKey(Qt::Key_Escape), false},
            {"CloseBox", CloseBox(), false}};
}

class SourceDialogClose : public testing::TestWithParam<CloseCase> {};

TEST_P(SourceDialogClose, StoresTheChoiceOnlyWhenConfirmed) {
    TfrmMain w(BuildEnvironment());
    w.Setup().FSourceIndex = 0;
    TDialogDriver driver;
    driver.Then(Both(ClickItem(2), GetParam().close));
    EXPECT_EQ(w.ChooseSource(), GetParam().confirmed);
    EXPECT_EQ(w.Setup().FSourceIndex, GetParam().confirmed ? 2 : 0);
    EXPECT_EQ(driver.Stuck, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, SourceDialogClose, testing::ValuesIn(CloseCases()),
                         [](const testing::TestParamInfo<CloseCase>& p) { return p.param.name; });

TEST(SourceDialog, ASecondCallShowsTheSourceChosenLast) {
    TfrmMain w(BuildEnvironment());
    int shownSecond = -1;
    TDialogDriver driver;
    driver.Then(Both(ClickItem(4), PressKey(Qt::Key_Return)))
        .Then(Both([&](QDialog& d) { shownSecond = CheckedItem(d); }, PressKey(Qt::Key_Return)));
    EXPECT_TRUE(w.ChooseSource());
    EXPECT_EQ(w.Setup().FSourceIndex, 4);
    EXPECT_TRUE(w.ChooseSource());
    EXPECT_EQ(shownSecond, 4);
    EXPECT_EQ(w.Setup().FSourceIndex, 4);
}

TEST(SourceDialog, AnOutOfRangeSourceShowsTheFirstItemSelected) {
    TfrmMain w(BuildEnvironment());
    w.Setup().FSourceIndex = 9;
    int shown = -1;
    TDialogDriver driver;
    driver.Then(Both([&](QDialog& d) { shown = CheckedItem(d); }, PressKey(Qt::Key_Return)));
    EXPECT_TRUE(w.ChooseSource());
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(w.Setup().FSourceIndex, 0);
}

TEST(SourceDialog, KeepsExactlyOneItemSelected) {
    TfrmMain w(BuildEnvironment());
    std::vector<int> checkedCounts;
    auto count = [&](QDialog& d) {
        int n = 0;
        for (auto* item : RadioItems(d)) {
            n += item->isChecked() ? 1 : 0;
        }
        checkedCounts.push_back(n);
    };
    TDialogDriver driver;
    // Clicking the selected item again leaves it selected; arrow keys move the selection.
    driver.Then([&](QDialog& d) {
        count(d);
        QTest::mouseClick(RadioItems(d)[0], Qt::LeftButton);
        count(d);
        QTest::mouseClick(RadioItems(d)[1], Qt::LeftButton);
        count(d);
        SendKey(FocusIn(d), Qt::Key_Down);
        count(d);
        SendKey(FocusIn(d), Qt::Key_Return);
    });
    EXPECT_TRUE(w.ChooseSource());
    EXPECT_EQ(checkedCounts, std::vector<int>({1, 1, 1, 1}));
    EXPECT_EQ(w.Setup().FSourceIndex, 2);
}

TEST(SourceDialog, ItemTakesAClickAnywhereOnItsRow) {
    TfrmMain w(BuildEnvironment());
    TDialogDriver driver;
    driver.Then([](QDialog& d) {
        QAbstractButton* item = RadioItems(d)[3];
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(item->width() - 5, item->height() / 2));
        SendKey(FocusIn(d), Qt::Key_Return);
    });
    EXPECT_TRUE(w.ChooseSource());
    EXPECT_EQ(w.Setup().FSourceIndex, 3);
}

TEST(ModeDialog, LooksAsDesignedAndAlwaysOpensOnSinglePractice) {
    TfrmMain w(BuildEnvironment());
    w.Setup().FVersusComputer = true;
    TFrameLook look;
    TDialogDriver driver;
    driver.Then(Both(LookAt(look), PressKey(Qt::Key_Escape)));
    EXPECT_FALSE(w.ChooseMode());
    EXPECT_EQ(look.caption, Q("选择游戏模式"));
    ExpectDialogFrame(look, QSize(320, 220));
    EXPECT_EQ(look.group, QRect(20, 20, 280, 120));
    EXPECT_EQ(look.groupCaption, Q("请选择飞花令模式："));
    EXPECT_EQ(look.items,
              QStringList({Q("单人练习（一个人想诗句）"), Q("人机大战（人机交替对诗）")}));
    EXPECT_EQ(look.checked, 0);
    EXPECT_EQ(look.confirm, QRect(80, 160, 80, 30));
    EXPECT_EQ(look.confirmCaption, Q("确定"));
    EXPECT_EQ(look.cancel, QRect(170, 160, 80, 30));
    EXPECT_TRUE(w.Setup().FVersusComputer);
}

class ModeDialogClose : public testing::TestWithParam<CloseCase> {};

TEST_P(ModeDialogClose, StoresTheModeOnlyWhenConfirmed) {
    TfrmMain w(BuildEnvironment());
    w.Setup().FVersusComputer = false;
    TDialogDriver driver;
    driver.Then(Both(ClickItem(1), GetParam().close));
    EXPECT_EQ(w.ChooseMode(), GetParam().confirmed);
    EXPECT_EQ(w.Setup().FVersusComputer, GetParam().confirmed);
    EXPECT_EQ(driver.Stuck, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, ModeDialogClose, testing::ValuesIn(CloseCases()),
                         [](const testing::TestParamInfo<CloseCase>& p) { return p.param.name; });

TEST(ModeDialog, ConfirmingTheFirstItemSwitchesToSinglePractice) {
    TfrmMain w(BuildEnvironment());
    w.Setup().FVersusComputer = true;
    TDialogDriver driver;
    driver.Then(ClickButton("确定"));
    EXPECT_TRUE(w.ChooseMode());
    EXPECT_FALSE(w.Setup().FVersusComputer);
}

TEST(ModeDialog, ArrowKeyAndEnterChooseTheComputer) {
    TfrmMain w(BuildEnvironment());
    TDialogDriver driver;
    driver.Then(Both(PressKey(Qt::Key_Down), PressKey(Qt::Key_Return)));
    EXPECT_TRUE(w.ChooseMode());
    EXPECT_TRUE(w.Setup().FVersusComputer);
}

} // namespace
