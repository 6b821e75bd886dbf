// Whole games on the shipped db21.mdb: start-up through both dialogs, a keyword chosen in its
// dialog, sentences typed into the input box, the poem panel and giving up, all by keys and
// clicks on the real controls.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uMain.h"
#include "tests/dialogs/dialog_driver.h"
#include "tests/support/needs.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

class EndToEnd : public testing::Test {
  protected:
    void SetUp() override {
        if (!QFile::exists(QString::fromUtf8(FHL_BIN_DIR "/db21.mdb"))) {
            FHL_MISSING() << "db21.mdb has not been built into " FHL_BIN_DIR;
        }
    }
    void TearDown() override {
        EXPECT_EQ(dialogs.Unexpected, 0);
        EXPECT_EQ(dialogs.Stuck, 0);
        EXPECT_EQ(dialogs.Pending(), 0u) << "a dialog that should have opened did not";
    }

    // Start-up: 唐诗三百首 (preselected) confirmed, then 人机大战 chosen.
    void StartAgainstTheComputer() {
        int preselected = -1;
        dialogs.Then(Both([&](QDialog& d) { preselected = CheckedItem(d); }, ClickButton("确定")))
            .Then(Both(ClickItem(1), ClickButton("确定")));
        w.FormCreate(&w);
        ASSERT_FALSE(w.TerminateRequested());
        EXPECT_EQ(preselected, 0);
        ASSERT_GT(w.Store().Count(), 0);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    void ChooseKeyword(const QString& keyword) {
        dialogs.Then([keyword](QDialog& d) {
            SendText(FocusIn(d), keyword);
            QTest::mouseClick(ButtonByCaption(d, "开始"), Qt::LeftButton);
        });
        QTest::mouseClick(w.Screen().FKeywordButtonLabel, Qt::LeftButton);
    }

    void Say(const QString& sentence) {
        QTest::mouseClick(w.Screen().FInputEdit, Qt::LeftButton);
        SendText(w.Screen().FInputEdit, sentence);
        QTest::keyClick(w.Screen().FInputEdit, Qt::Key_Return);
    }

    QStringList HistoryLines() const { return w.Screen().FHistoryMemo->toPlainText().split('\n'); }

    TMessageBoxRecorder boxes;
    TDialogDriver dialogs;
    TfrmMain w{BuildEnvironment(boxes.Sink())};
};

TEST_F(EndToEnd, OneRoundAgainstTheComputerThenGivingUp) {
    StartAgainstTheComputer();
    EXPECT_TRUE(boxes.Calls.empty());

    ChooseKeyword(Q("月"));
    EXPECT_EQ(w.Screen().FRuleLabel->text(), Q("关键字：月"));
    EXPECT_EQ(w.Screen().FModeLabel->text(), Q("模式：人机大战"));
    EXPECT_EQ(w.Screen().FMessageLabel->text(), Q("人机大战开始，你先来！"));

    Say(Q("床前明月光"));
    EXPECT_TRUE(w.Screen().FInputEdit->text().isEmpty());
    EXPECT_EQ(w.Screen().FMessageLabel->text(), Q("电脑已回复，轮到你了！"));
    EXPECT_EQ(w.Screen().FScoreLabel->text(), Q("你:1  电脑:1"));
    EXPECT_EQ(w.Screen().FRoundLabel->text(), Q("第 2 回合"));
    // Two entries of three lines: speaker and sentence, the poem, a blank line.
    const QStringList lines = HistoryLines();
    ASSERT_EQ(lines.size(), 6) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], Q("用户: 床前明月光"));
    EXPECT_TRUE(lines[1].contains(Q("《静夜思》"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_TRUE(lines[3].startsWith(Q("电脑: ")));
    EXPECT_TRUE(lines[3].contains(Q("月")));
    EXPECT_NE(lines[3], Q("电脑: 床前明月光"));
    EXPECT_TRUE(lines[4].startsWith(Q("  ——《")));
    EXPECT_TRUE(lines[5].isEmpty());

    // The poem of the user's sentence, once the panel is shown.
    EXPECT_FALSE(w.Screen().FPoemPanel->isVisible());
    QTest::mouseClick(w.Screen().FPoemToggleLabel, Qt::LeftButton);
    EXPECT_TRUE(w.Screen().FPoemPanel->isVisible());
    EXPECT_EQ(w.Screen().FPoemTitleLabel->text(), Q("《静夜思》"));
    EXPECT_TRUE(w.Screen().FPoemTextLabel->text().contains(Q("床前明月光")));

    QTest::mouseClick(w.Screen().FGiveUpLabel, Qt::LeftButton);
    EXPECT_EQ(w.Screen().FMessageLabel->text(), Q("你认输了，电脑获胜！比分: 1 : 1"));
    EXPECT_FALSE(w.Screen().FInputEdit->isEnabled());
    EXPECT_TRUE(boxes.Calls.empty());
}

// A character that occurs in exactly one sentence of the store, with that sentence.
std::pair<std::string, std::string> RareKeyword(const TfrmMain& w) {
    std::map<std::string, std::set<std::string>> holders;
    for (int i = 0; i < w.Store().Count(); ++i) {
        for (const std::string& sentence :
             w.Store().Poems()[static_cast<size_t>(i)].Sentences.ToStrings()) {
            for (size_t k = 0; k + 1 < sentence.size(); k += 2) {
                holders[sentence.substr(k, 2)].insert(sentence);
            }
        }
    }
    for (const auto& [ch, sentences] : holders) {
        if (sentences.size() != 1) {
            continue;
        }
        // The rule searches bytes: make sure no other sentence holds them across a boundary.
        std::set<std::string> all;
        for (int i = 0; i < w.Store().Count(); ++i) {
            for (const std::string& s :
                 w.Store().Poems()[static_cast<size_t>(i)].Sentences.ToStrings()) {
                if (s.find(ch) != std::string::npos) {
                    all.insert(s);
                }
            }
        }
        if (all.size() == 1) {
            return {ch, *sentences.begin()};
        }
    }
    return {};
}

TEST_F(EndToEnd, WinningWhenTheComputerHasNoReply) {
    StartAgainstTheComputer();
    const auto [keyword, sentence] = RareKeyword(w);
    ASSERT_FALSE(keyword.empty()) << "every character occurs in two sentences or more";

    ChooseKeyword(AnsiToQString(keyword));
    EXPECT_EQ(w.Setup().FKeyword, keyword);
    Say(AnsiToQString(sentence));
    EXPECT_EQ(w.Screen().FMessageLabel->text(), Q("电脑已无相关诗句，你赢了！"));
    // The label keeps the user's score as the accepted sentence wrote it.
    EXPECT_EQ(w.Screen().FScoreLabel->text(), Q("得分: 1"));
    EXPECT_FALSE(w.Screen().FInputEdit->isEnabled());
    EXPECT_EQ(HistoryLines().size(), 3);

    // F5 with the same keyword: the mode dialog, then a new game that takes input again.
    dialogs.Then(Both(ClickItem(1), PressKey(Qt::Key_Return)));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &w, Qt::Key_F5);
    QCoreApplication::processEvents(); // the dialog opens once the key is delivered
    EXPECT_TRUE(w.Screen().FInputEdit->isEnabled());
    EXPECT_EQ(w.Screen().FScoreLabel->text(), Q("你:0  电脑:0"));
    EXPECT_EQ(w.Screen().FMessageLabel->text(), Q("人机大战开始，你先来！"));
    EXPECT_TRUE(w.Screen().FHistoryMemo->toPlainText().isEmpty());
}

} // namespace
