// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: what it says, how F1 and the "帮助" caption open it, how it closes, and the
// other keys of the window doing what they did before.
#include "app/fonts.h"
#include "app/help_text.h"
#include "app/help_window.h"
#include "app/qtext.h"
#include "game/sentence_tests.h"
#include "tests/dialogs/window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

TEST(HelpText, NamesTheRulesKeysOptionsAndSources) {
    const QString text = AnsiToQString(HelpText());
    const char* const expected[] = {
        // rules
        "关键字规则", "主题规则", "五个字或七个字", "不能再说", "一字不差", "提示",
        // keys
        "F1", "F2", "F3 或 T", "F5", "回车", "Esc",
        // options, with what they do
        "电脑水平", "博学", "熟读", "初学", "突出关键字", "繁体输入", "限时", "15、30 或 60 秒",
        "纠错提示", "是不是：……？", "最多四个人", "电脑也加入",
        // what the game writes
        "~/.config/feihualing/feihualing.ini",
        // sources
        "唐诗三百首", "小学、初中、高中诗词", "其他诗词", "chinese-poetry", "fortunes-zh"};
    for (const char* utf8 : expected) {
        EXPECT_TRUE(text.contains(Q(utf8))) << utf8;
    }
    // Every theme with every word that makes a sentence fit it.
    for (const TThemeRow& row : ThemeTable()) {
        QString line = AnsiToQString(row.Key) + Q("：");
        for (size_t i = 0; i < row.Words.size(); ++i) {
            line += (i == 0 ? QString() : Q("、")) + AnsiToQString(row.Words[i]);
        }
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    }
}

// What the open window looked like, read while it runs.
struct TSeenHelp {
    QString Caption;
    QSize Size;
    bool HasParent = true;
    QString Text;
    QString Family;
    bool ReadOnly = false;
    bool TextHasFocus = false;
    bool CloseIsDefault = false;
};

TDialogDriver::TStep Look(TSeenHelp& seen, TDialogDriver::TStep then) {
    return [&seen, then](QDialog& d) {
        seen.Caption = d.windowTitle();
        seen.Size = d.size();
        seen.HasParent = d.parentWidget() != nullptr;
        if (auto* text = d.findChild<QPlainTextEdit*>("HelpText")) {
            seen.Text = text->toPlainText();
            seen.Family = text->font().family();
            seen.ReadOnly = text->isReadOnly();
            seen.TextHasFocus = FocusIn(d) == text;
        }
        if (auto* close = qobject_cast<QPushButton*>(ButtonByCaption(d, "关闭"))) {
            seen.CloseIsDefault = close->isDefault();
        }
        then(d);
    };
}

struct TCloseCase {
    const char* Name;
    TDialogDriver::TStep Step;
};

class HelpWindow : public StartedWindow {
  protected:
    void ShowWindow() {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        w.Screen().FInputEdit->setFocus();
    }
};

TEST_F(HelpWindow, ShowsTheTextAndClosesWithEscEnterOrItsButton) {
    const TCloseCase cases[] = {
        {"Esc", PressKey(Qt::Key_Escape)},
        {"Enter", PressKey(Qt::Key_Return)},
        {"keypad Enter", PressKey(Qt::Key_Enter)},
        {"关闭", ClickButton("关闭")},
        {"close box", CloseBox()},
    };
    for (const TCloseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSeenHelp seen;
        dialogs.Then(Look(seen, c.Step));
        ShowHelpWindow(); // returns once the window has closed
        EXPECT_EQ(dialogs.Stuck, 0) << "the window stayed open";
        EXPECT_EQ(seen.Caption, Q("帮助"));
        EXPECT_EQ(seen.Size, QSize(600, 620));
        EXPECT_FALSE(seen.HasParent);
        EXPECT_EQ(seen.Text, AnsiToQString(HelpText()));
        EXPECT_EQ(seen.Family, ScreenFont(12).family());
        EXPECT_TRUE(seen.ReadOnly);
        EXPECT_TRUE(seen.TextHasFocus) << "the text takes the keys, so they scroll it";
        EXPECT_TRUE(seen.CloseIsDefault);
    }
}

TEST_F(HelpWindow, TheCaptionBesideTheOptionsOpensIt) {
    ShowWindow();
    ASSERT_NE(w.Screen().FHelpLabel, nullptr);
    EXPECT_EQ(w.Screen().FHelpLabel->text(), Q("帮助"));
    EXPECT_EQ(w.Screen().FHelpLabel->font().family(), w.Screen().FOptionsLabel->font().family());
    EXPECT_EQ(w.Screen().FHelpLabel->cursor().shape(), Qt::PointingHandCursor);
    // On the row of "选项", to its left, in the strip between the command bar and the border.
    const QRect help = w.Screen().FHelpLabel->geometry();
    const QRect options = w.Screen().FOptionsLabel->geometry();
    EXPECT_EQ(help.top(), options.top());
    EXPECT_EQ(help.size(), options.size());
    EXPECT_LT(help.right(), options.left());
    EXPECT_GE(help.top(), w.Screen().FCommandBar->geometry().bottom() + 1);
    EXPECT_LE(help.bottom(), 708);

    dialogs.Then(PressKey(Qt::Key_Escape));
    QTest::mouseClick(w.Screen().FHelpLabel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dialogs.Seen, std::vector<QString>{Q("帮助")});
}

// Each key of the window, pressed in the input box: the dialog it opens (closed with Esc), or
// none and the poem panel toggled.
struct TKeyCase {
    Qt::Key Key;
    const char* DialogUtf8; // nullptr: no dialog, the panel toggles
};

TEST_F(HelpWindow, F1OpensItAndTheOtherKeysDoWhatTheyDid) {
    ShowWindow();
    PretendRunningGame("月", "", true);
    const TKeyCase cases[] = {
        {Qt::Key_F1, "帮助"},  {Qt::Key_F2, "选项"}, {Qt::Key_F5, "选择游戏模式"},
        {Qt::Key_F3, nullptr}, {Qt::Key_T, nullptr},
    };
    for (const TKeyCase& c : cases) {
        // QTest::toString hands over a new[] string.
        const std::unique_ptr<char[]> keyName(QTest::toString(c.Key));
        SCOPED_TRACE(keyName.get());
        dialogs.Seen.clear();
        const bool panelBefore = w.PoemPanelVisible();
        if (c.DialogUtf8 != nullptr) {
            dialogs.Then(PressKey(Qt::Key_Escape));
        }
        // The window is active again once the last dialog has gone, as a window manager does.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.Screen().FInputEdit->setFocus();
        QTest::keyClick(w.Screen().FInputEdit, c.Key);
        // A dialog opens once the key has been delivered.
        EXPECT_TRUE(dialogs.Seen.empty());
        QCoreApplication::processEvents();
        if (c.DialogUtf8 != nullptr) {
            EXPECT_EQ(dialogs.Seen, std::vector<QString>{Q(c.DialogUtf8)});
            EXPECT_EQ(w.PoemPanelVisible(), panelBefore);
        } else {
            EXPECT_TRUE(dialogs.Seen.empty());
            EXPECT_NE(w.PoemPanelVisible(), panelBefore);
        }
        EXPECT_TRUE(GameUntouched()) << "a key that only shows something leaves the game as it was";
    }
}

} // namespace
