// The options dialog: its look, F2 and the "选项" caption, and the options it saves and reads
// back from the user's settings file.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/help_text.h"
#include "app/qtext.h"
#include "config/settings.h"
#include "tests/dialogs/window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>

namespace {

class OptionsDialog : public StartedWindow {
  protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            oldConfig = old;
        }
        setenv("XDG_CONFIG_HOME", config.path().toUtf8().constData(), 1);
        StartedWindow::SetUp();
    }
    void TearDown() override {
        StartedWindow::TearDown();
        setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    }
    QString SettingsPath() const { return config.path() + "/feihualing/feihualing.ini"; }
    QString SettingsText() const {
        QFile f(SettingsPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void WriteSettings(const char* utf8) const {
        ASSERT_TRUE(QDir().mkpath(config.path() + "/feihualing"));
        QFile f(SettingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(utf8);
    }

    QTemporaryDir config;
    std::string oldConfig;
};

// Chooses 初学, turns both checkboxes off, picks 30 秒 and confirms.
TDialogDriver::TStep ChooseBeginnerAndMore() {
    return [](QDialog& d) {
        ClickItem(2)(d);
        d.findChild<QCheckBox*>("HighlightKeyword")->setChecked(false);
        d.findChild<QCheckBox*>("TraditionalInput")->setChecked(false);
        {
            auto* limit = d.findChild<QComboBox*>("TurnTimeLimit");
            limit->setCurrentIndex(limit->findData(30));
        }
        ClickButton("确定")(d);
    };
}

TEST_F(OptionsDialog, LooksLikeTheOtherDialogsAndShowsTheDefaults) {
    QString caption;
    QSize size;
    bool hasParent = true;
    QStringList items;
    int checked = -1;
    bool highlight = false, traditional = false;
    QString limit;
    QStringList limits;
    QRect confirm, cancel;
    bool confirmDefault = false;
    dialogs.Then([&](QDialog& d) {
        caption = d.windowTitle();
        size = d.size();
        hasParent = d.parentWidget() != nullptr;
        for (auto* item : RadioItems(d)) {
            items << item->text();
        }
        checked = CheckedItem(d);
        highlight = d.findChild<QCheckBox*>("HighlightKeyword")->isChecked();
        traditional = d.findChild<QCheckBox*>("TraditionalInput")->isChecked();
        auto* combo = d.findChild<QComboBox*>("TurnTimeLimit");
        limit = combo->currentText();
        for (int i = 0; i < combo->count(); ++i) {
            limits << combo->itemText(i);
        }
        confirm = ButtonByCaption(d, "确定")->geometry();
        cancel = ButtonByCaption(d, "取消")->geometry();
        confirmDefault = static_cast<QPushButton*>(ButtonByCaption(d, "确定"))->isDefault();
        PressKey(Qt::Key_Escape)(d);
    });
    EXPECT_FALSE(w.EditOptions());
    EXPECT_EQ(caption, Q("选项"));
    EXPECT_EQ(size, QSize(320, 280));
    EXPECT_FALSE(hasParent);
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0].startsWith(Q("博学")));
    EXPECT_TRUE(items[1].startsWith(Q("熟读")));
    EXPECT_TRUE(items[2].startsWith(Q("初学")));
    EXPECT_EQ(checked, 0);
    EXPECT_TRUE(highlight);
    EXPECT_TRUE(traditional);
    EXPECT_EQ(limit, Q("不限时"));
    EXPECT_EQ(limits, QStringList({Q("不限时"), Q("10 秒"), Q("15 秒"), Q("30 秒"), Q("60 秒")}));
    EXPECT_EQ(confirm.size(), QSize(80, 30));
    EXPECT_EQ(cancel.size(), QSize(80, 30));
    EXPECT_EQ(confirm.top(), cancel.top());
    EXPECT_LT(confirm.right(), cancel.left());
    EXPECT_TRUE(confirmDefault);
    EXPECT_FALSE(QFile::exists(SettingsPath())) << "a cancelled dialog writes nothing";
}

TEST_F(OptionsDialog, OpensWithF2AndWithTheCaptionBelowTheCommandBar) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    w.Screen().FInputEdit->setFocus();
    dialogs.Then(PressKey(Qt::Key_Escape));
    QTest::keyClick(w.Screen().FInputEdit, Qt::Key_F2);
    // The dialog waits until the key has been delivered.
    EXPECT_TRUE(dialogs.Seen.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs.Seen.size(), 1u);
    EXPECT_EQ(dialogs.Seen[0], Q("选项"));

    ASSERT_NE(w.Screen().FOptionsLabel, nullptr);
    EXPECT_EQ(w.Screen().FOptionsLabel->text(), Q("选项"));
    EXPECT_EQ(w.Screen().FOptionsLabel->cursor().shape(), Qt::PointingHandCursor);
    // In the free strip between the command bar and the bottom border.
    const QRect at = w.Screen().FOptionsLabel->geometry();
    EXPECT_GE(at.top(), w.Screen().FCommandBar->geometry().bottom() + 1);
    EXPECT_LE(at.bottom(), 708);
    dialogs.Then(PressKey(Qt::Key_Escape));
    QTest::mouseClick(w.Screen().FOptionsLabel, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(dialogs.Seen.size(), 2u);
    EXPECT_EQ(dialogs.Seen[1], Q("选项"));
}

TEST_F(OptionsDialog, ConfirmedOptionsAreSavedAndReadBackByTheNextStart) {
    WriteSettings(
        "; mine\n[Database]\nDatabasePassword=x\n\n[Options]\nColour=red\n[Other]\nA=1\n");
    dialogs.Then(ChooseBeginnerAndMore());
    ASSERT_TRUE(w.EditOptions());
    EXPECT_EQ(w.Setup().FOptions.ComputerLevel, TComputerLevel::Beginner);
    EXPECT_FALSE(w.Setup().FOptions.HighlightKeyword);
    EXPECT_FALSE(w.Setup().FOptions.TraditionalInput);
    EXPECT_EQ(w.Setup().FOptions.TurnTimeLimitSeconds, 30);
    EXPECT_TRUE(boxes.Calls.empty());

    // Only the options' section changed; the rest of the file is as the user left it.
    EXPECT_EQ(SettingsText(), "; mine\n[Database]\nDatabasePassword=x\n\n[Options]\n"
                              "ComputerLevel=Beginner\nHighlightKeyword=0\nTraditionalInput=0\n"
                              "TurnTimeLimitSeconds=30\nSuggestCorrection=1\n[Other]\nA=1\n");
    EXPECT_EQ(std::filesystem::status(SettingsPath().toStdString()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The dialog opens on the saved choice, and a new start reads it.
    int checked = -1;
    dialogs.Then([&](QDialog& d) {
        checked = CheckedItem(d);
        PressKey(Qt::Key_Escape)(d);
    });
    w.EditOptions();
    EXPECT_EQ(checked, 2);

    TfrmMain again(Env());
    dialogs.Then(PressKey(Qt::Key_Return)).Then(PressKey(Qt::Key_Return));
    again.FormCreate(&again);
    EXPECT_EQ(again.Setup().FOptions.ComputerLevel, TComputerLevel::Beginner);
    EXPECT_EQ(again.Setup().FOptions.TurnTimeLimitSeconds, 30);
    EXPECT_FALSE(again.Setup().FOptions.HighlightKeyword);
}

TEST_F(OptionsDialog, SuggestCorrectionIsOnByDefaultAndSavedWhenTurnedOff) {
    bool shown = false;
    dialogs.Then([&](QDialog& d) {
        auto* box = d.findChild<QCheckBox*>("SuggestCorrection");
        ASSERT_NE(box, nullptr);
        shown = box->isChecked();
        box->setChecked(false);
        ClickButton("确定")(d);
    });
    ASSERT_TRUE(w.EditOptions());
    EXPECT_TRUE(shown);
    EXPECT_FALSE(w.Setup().FOptions.SuggestCorrection);
    EXPECT_TRUE(SettingsText().contains("SuggestCorrection=0\n"));

    TfrmMain again(Env());
    dialogs.Then(PressKey(Qt::Key_Return)).Then(PressKey(Qt::Key_Return));
    again.FormCreate(&again);
    EXPECT_FALSE(again.Setup().FOptions.SuggestCorrection);
}

// 异文 is on unless turned off; only the choice to turn it off is written, and turning it on
// again takes that back.
TEST_F(OptionsDialog, ReadingsAreOnByDefaultAndTheChoiceIsKept) {
    for (const bool on : {false, true}) {
        bool shown = !on;
        QString tip;
        dialogs.Then([&](QDialog& d) {
            auto* box = d.findChild<QCheckBox*>("Readings");
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QString::fromUtf8("异文"));
            shown = box->isChecked();
            tip = box->toolTip();
            box->setChecked(on);
            ClickButton("确定")(d);
        });
        ASSERT_TRUE(w.EditOptions());
        EXPECT_EQ(shown, !on);
        EXPECT_FALSE(tip.isEmpty());
        EXPECT_EQ(w.Setup().FOptions.Readings, on);
        EXPECT_EQ(SettingsText().contains("Readings=0\n"), !on);

        TfrmMain again(Env());
        dialogs.Then(PressKey(Qt::Key_Return)).Then(PressKey(Qt::Key_Return));
        again.FormCreate(&again);
        EXPECT_EQ(again.Setup().FOptions.Readings, on);
    }
    // A hand-edited file says it either way.
    for (const auto& [text, on] : {std::pair{"[Options]\nReadings=1\n", true},
                                   std::pair{"[Options]\nReadings=false\n", false},
                                   std::pair{"[Options]\nReadings=maybe\n", true}}) {
        WriteSettings(text);
        TfrmMain again(Env());
        dialogs.Then(PressKey(Qt::Key_Return)).Then(PressKey(Qt::Key_Return));
        again.FormCreate(&again);
        EXPECT_EQ(again.Setup().FOptions.Readings, on) << text;
    }
    // F1 tells what it does.
    EXPECT_TRUE(AnsiToQString(HelpText()).contains(QString::fromUtf8("异文：")));
}

TEST_F(OptionsDialog, AChangeTakesEffectAtTheNextGame) {
    PretendRunningGame("月", "", true);
    dialogs.Then(ChooseBeginnerAndMore());
    ASSERT_TRUE(w.EditOptions());
    EXPECT_EQ(w.Game().Options().ComputerLevel, TComputerLevel::Erudite);
    EXPECT_TRUE(GameUntouched());
    w.StartGame();
    EXPECT_EQ(w.Game().Options().ComputerLevel, TComputerLevel::Beginner);
    EXPECT_EQ(w.Game().Options().TurnTimeLimitSeconds, 30);
}

TEST_F(OptionsDialog, AFileThatCannotBeWrittenKeepsTheChoiceForThisRunAndSaysSo) {
    // A folder where the file should be.
    ASSERT_TRUE(QDir().mkpath(SettingsPath()));
    dialogs.Then(ChooseBeginnerAndMore());
    ASSERT_TRUE(w.EditOptions());
    EXPECT_EQ(w.Setup().FOptions.ComputerLevel, TComputerLevel::Beginner);
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Icon, TMsgIcon::Warning);
}

} // namespace
