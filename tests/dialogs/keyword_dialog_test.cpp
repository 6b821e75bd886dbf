// The keyword dialog, driven through its widgets, and who starts a game when.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/handler_guard.h"
#include "tests/dialogs/window_fixture.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

using KeywordDialog = StartedWindow;

TEST_F(KeywordDialog, LooksAsDesignedAndStartsEmptyWithTheFocusInTheBox) {
    w.Setup().FKeyword = A("月");
    QString caption, boxText, prompt;
    QRect promptRect, boxRect, confirmRect, cancelRect;
    QSize size;
    bool focusInBox = false, promptWraps = false, confirmDefault = false;
    int promptPixels = 0, boxPixels = 0;
    QStringList buttons;
    dialogs.Then([&](QDialog& d) {
        caption = d.windowTitle();
        size = d.size();
        auto* label = d.findChild<QLabel*>();
        prompt = label->text();
        promptRect = label->geometry();
        promptWraps = label->wordWrap();
        promptPixels = label->font().pixelSize();
        QLineEdit* box = KeywordBox(d);
        boxText = box->text();
        boxRect = box->geometry();
        boxPixels = box->font().pixelSize();
        focusInBox = FocusIn(d) == box;
        for (auto* b : d.findChildren<QPushButton*>()) {
            buttons << b->text();
        }
        confirmRect = ButtonByCaption(d, "开始")->geometry();
        cancelRect = ButtonByCaption(d, "取消")->geometry();
        confirmDefault = static_cast<QPushButton*>(ButtonByCaption(d, "开始"))->isDefault();
        SendKey(FocusIn(d), Qt::Key_Escape);
    });
    w.AskKeyword();
    EXPECT_EQ(caption, Q("设置飞花令关键字"));
    EXPECT_EQ(size, QSize(360, 170));
    EXPECT_EQ(prompt, Q("请输入一个关键字，所有诗句必须包含此字："));
    EXPECT_EQ(promptRect, QRect(20, 20, 320, 36));
    EXPECT_TRUE(promptWraps);
    EXPECT_EQ(promptPixels, 16); // 12 points at 96 dpi
    EXPECT_EQ(boxRect, QRect(60, 68, 240, 30));
    EXPECT_EQ(boxPixels, 21); // 16 points
    EXPECT_TRUE(boxText.isEmpty());
    EXPECT_TRUE(focusInBox);
    EXPECT_EQ(buttons, QStringList({Q("开始"), Q("取消")}));
    EXPECT_EQ(confirmRect, QRect(90, 115, 80, 30));
    EXPECT_EQ(cancelRect, QRect(190, 115, 80, 30));
    EXPECT_TRUE(confirmDefault);
}

TEST_F(KeywordDialog, EnteringAKeywordSwitchesToTheKeywordRuleAndStarts) {
    PretendRunningGame("", "月亮（月亮、思乡）", false);
    dialogs.Then(Both(TypeText("春"), ClickButton("开始")));
    w.AskKeyword();
    EXPECT_EQ(w.Setup().FKeyword, A("春"));
    EXPECT_TRUE(w.Setup().FTheme.empty());
    EXPECT_TRUE(w.Setup().FKeywordMode);
    EXPECT_TRUE(GameWasRestarted());
    EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(KeywordDialog, TwoLettersAndEnterBecomeTheKeywordUnchanged) {
    dialogs.Then(Both(TypeText("ab"), PressKey(Qt::Key_Return)));
    w.AskKeyword();
    EXPECT_EQ(w.Setup().FKeyword, "ab");
    EXPECT_TRUE(w.Game().Playing());
}

// What the box holds after typing, pasting or an input method commits text into it.
struct EntryCase {
    const char* name;
    std::function<void(QLineEdit*)> enter;
    const char* expectedUtf8;
};

void Paste(QLineEdit* box, const char* utf8) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

void Commit(QLineEdit* box, const char* utf8) {
    QInputMethodEvent event;
    event.setCommitString(QString::fromUtf8(utf8));
    QCoreApplication::sendEvent(box, &event);
}

// Text dragged from elsewhere and dropped on the box.
void Drop(QLineEdit* box, const char* utf8) {
    QMimeData data;
    data.setText(QString::fromUtf8(utf8));
    const QPoint pos(5, box->height() / 2);
    QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    QDragMoveEvent move(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &move);
    QDropEvent drop(QPointF(pos), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &drop);
}

void Type(QLineEdit* box, const char* utf8) {
    SendText(box, QString::fromUtf8(utf8));
}

class KeywordBoxEntry : public StartedWindow, public testing::WithParamInterface<EntryCase> {};

TEST_P(KeywordBoxEntry, HoldsAtMostTwoBytes) {
    QString held;
    dialogs.Then([&](QDialog& d) {
        QLineEdit* box = KeywordBox(d);
        GetParam().enter(box);
        held = box->text();
        SendKey(box, Qt::Key_Return);
    });
    w.AskKeyword();
    EXPECT_EQ(held, Q(GetParam().expectedUtf8));
    EXPECT_EQ(w.Setup().FKeyword, A(GetParam().expectedUtf8));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, KeywordBoxEntry,
    testing::Values(
        EntryCase{"TypedChinese", [](QLineEdit* b) { Type(b, "春"); }, "春"},
        EntryCase{"TypedLetters", [](QLineEdit* b) { Type(b, "ab"); }, "ab"},
        EntryCase{"ThirdLetterRefused", [](QLineEdit* b) { Type(b, "abc"); }, "ab"},
        EntryCase{"LetterAfterChineseRefused", [](QLineEdit* b) { Type(b, "春a"); }, "春"},
        EntryCase{"ChineseAfterLetterRefused", [](QLineEdit* b) { Type(b, "a春"); }, "a"},
        EntryCase{"SecondChineseRefused", [](QLineEdit* b) { Type(b, "春天"); }, "春"},
        EntryCase{"PastedChinese", [](QLineEdit* b) { Paste(b, "春"); }, "春"},
        EntryCase{"PastedLetters", [](QLineEdit* b) { Paste(b, "ab"); }, "ab"},
        EntryCase{"PastedWordKeepsWhatFits", [](QLineEdit* b) { Paste(b, "春天"); }, "春"},
        EntryCase{"PastedLettersKeepWhatFits", [](QLineEdit* b) { Paste(b, "abc"); }, "ab"},
        EntryCase{"PasteIntoAFullBoxRefused",
                  [](QLineEdit* b) {
                      Type(b, "ab");
                      Paste(b, "c");
                  },
                  "ab"},
        EntryCase{"DroppedWordKeepsWhatFits", [](QLineEdit* b) { Drop(b, "明月"); }, "明"},
        EntryCase{"DropIntoAFullBoxRefused",
                  [](QLineEdit* b) {
                      Type(b, "ab");
                      Drop(b, "c");
                  },
                  "ab"},
        EntryCase{"InputMethodCommit", [](QLineEdit* b) { Commit(b, "月"); }, "月"},
        EntryCase{"InputMethodCommitKeepsWhatFits", [](QLineEdit* b) { Commit(b, "明月"); }, "明"},
        EntryCase{"InputMethodCommitIntoAFullBoxRefused",
                  [](QLineEdit* b) {
                      Type(b, "月");
                      Commit(b, "光");
                  },
                  "月"},
        EntryCase{"CharacterWithoutCodePageFormRefused",
                  [](QLineEdit* b) {
                      Type(b, "a");
                      Commit(b, "\xF0\x9F\x98\x80");
                  },
                  "a"},
        EntryCase{"BackspaceMakesRoomAgain",
                  [](QLineEdit* b) {
                      Type(b, "ab");
                      QTest::keyClick(b, Qt::Key_Backspace);
                      Type(b, "c");
                  },
                  "ac"}),
    [](const testing::TestParamInfo<EntryCase>& p) { return p.param.name; });

// A blank entry is refused with a plain box; whatever ran goes on untouched.
struct BlankCase {
    const char* name;
    const char* typed;
    bool keywordMode;
};

class KeywordBlankEntry : public StartedWindow, public testing::WithParamInterface<BlankCase> {};

TEST_P(KeywordBlankEntry, ShowsTheBoxAndChangesNothing) {
    const BlankCase& c = GetParam();
    PretendRunningGame(c.keywordMode ? "月" : "", c.keywordMode ? "" : "酒（酒、饮酒）",
                       c.keywordMode);
    dialogs.Then(Both(TypeText(c.typed), ClickButton("开始")));
    w.AskKeyword();
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Text, A("请输入关键字！"));
    EXPECT_EQ(boxes.Calls[0].Caption, A("汀墨诗词飞花令"));
    EXPECT_EQ(boxes.Calls[0].Icon, TMsgIcon::None);
    EXPECT_TRUE(GameUntouched());
    EXPECT_EQ(w.Setup().FKeywordMode, c.keywordMode);
    EXPECT_EQ(w.Setup().FKeyword, A(c.keywordMode ? "月" : ""));
    EXPECT_EQ(w.Setup().FTheme, A(c.keywordMode ? "" : "酒（酒、饮酒）"));
    EXPECT_EQ(dialogs.Seen.size(), 1u) << "the dialog does not open again";
}

INSTANTIATE_TEST_SUITE_P(Entries, KeywordBlankEntry,
                         testing::Values(BlankCase{"NothingInKeywordGame", "", true},
                                         BlankCase{"SpacesInKeywordGame", "  ", true},
                                         BlankCase{"NothingInThemeGame", "", false},
                                         BlankCase{"SpacesInThemeGame", " ", false}),
                         [](const testing::TestParamInfo<BlankCase>& p) { return p.param.name; });

// Leaving the keyword or the theme dialog without a choice: a game by the dialog's own rule
// starts again as it was (whatever was typed or picked is dropped), a game by the other rule
// is left alone, and at start-up nothing starts.
enum class TRuleDialog { Keyword, Theme };
enum class TAfterLeaving { SameGameAgain, GameUntouched, NothingStarted };

struct LeaveSituation {
    const char* name;
    TRuleDialog dialog;
    bool gameRunning;
    const char* keyword; // the setup, before (when a game runs) and after
    const char* theme;
    bool keywordMode;
    TDialogDriver::TStep beforeLeaving;
    TAfterLeaving after;
};

// Named in test lists by name, not by bytes.
void PrintTo(const LeaveSituation& c, std::ostream* out) {
    *out << c.name;
}

const LeaveSituation kLeaveSituations[] = {
    {"KeywordDialogDuringAKeywordGame", TRuleDialog::Keyword, true, "月", "", true, TypeText("花"),
     TAfterLeaving::SameGameAgain},
    {"KeywordDialogDuringAThemeGame", TRuleDialog::Keyword, true, "", "月亮（月亮、思乡）", false,
     nullptr, TAfterLeaving::GameUntouched},
    {"KeywordDialogAtStartUp", TRuleDialog::Keyword, false, "", "", true, nullptr,
     TAfterLeaving::NothingStarted},
    {"ThemeDialogDuringAThemeGame", TRuleDialog::Theme, true, "", "边塞（边塞、战争）", false,
     PressKey(Qt::Key_Down), TAfterLeaving::SameGameAgain},
    {"ThemeDialogDuringAKeywordGame", TRuleDialog::Theme, true, "月", "", true, nullptr,
     TAfterLeaving::GameUntouched},
    {"ThemeDialogAtStartUp", TRuleDialog::Theme, false, "", "", true, nullptr,
     TAfterLeaving::NothingStarted},
};

struct LeaveCase {
    const char* name;
    TDialogDriver::TStep leave;
};

void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.name;
}

const LeaveCase kLeaveWays[] = {
    {"CancelButton", ClickButton("取消")},
    {"Esc", PressKey(Qt::Key_Escape)},
    {"CloseBox", CloseBox()},
};

class RuleDialogLeft : public StartedWindow,
                       public testing::WithParamInterface<std::tuple<LeaveSituation, LeaveCase>> {};

TEST_P(RuleDialogLeft, StartsOnlyAGameOfTheDialogsOwnRuleAgain) {
    const auto& [c, way] = GetParam();
    if (c.gameRunning) {
        PretendRunningGame(c.keyword, c.theme, c.keywordMode);
    }
    dialogs.Then(c.beforeLeaving ? Both(c.beforeLeaving, way.leave) : way.leave);
    if (c.dialog == TRuleDialog::Keyword) {
        w.AskKeyword();
    } else {
        w.AskTheme();
    }
    EXPECT_EQ(w.Setup().FKeywordMode, c.keywordMode);
    EXPECT_EQ(w.Setup().FKeyword, A(c.keyword));
    EXPECT_EQ(w.Setup().FTheme, A(c.theme));
    switch (c.after) {
    case TAfterLeaving::SameGameAgain:
        EXPECT_TRUE(GameWasRestarted());
        break;
    case TAfterLeaving::GameUntouched:
        EXPECT_TRUE(GameUntouched());
        break;
    case TAfterLeaving::NothingStarted:
        EXPECT_FALSE(w.Game().Playing());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, RuleDialogLeft,
                         testing::Combine(testing::ValuesIn(kLeaveSituations),
                                          testing::ValuesIn(kLeaveWays)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) + "_" +
                                    std::get<1>(p.param).name;
                         });

TEST_F(KeywordDialog, IsGoneAlsoWhenAnErrorInterruptsIt) {
    QPointer<QDialog> seen;
    dialogs.Then([&](QDialog& d) {
        seen = &d;
        SendKey(KeywordBox(d), Qt::Key_Return);
    });
    // The blank-entry box fails while the dialog is still in hand.
    onBox = [](const TMessageBoxCall&) { throw std::runtime_error("no box"); };
    EXPECT_THROW(w.AskKeyword(), std::runtime_error);
    onBox = nullptr;
    EXPECT_TRUE(seen.isNull());
    EXPECT_FALSE(w.Game().Playing());
}

} // namespace

namespace {

// 双字: the box takes two characters, each simplified on its own; anything but two
// different characters is refused with a box and changes nothing.
TEST_F(KeywordDialog, TwoKeywordsTakeTwoDifferentCharacters) {
    w.Setup().FOptions.PlayKind = TPlayKind::TwoKeywords;
    const struct {
        const char* typed;
        const char* keyword; // empty: refused
    } cases[] = {
        {"花月", "花月"},
        {"風月", "风月"},
        {"花", ""},
        {"花花", ""},
    };
    for (const auto& c : cases) {
        PretendRunningGame("春风", "", true);
        boxes.Calls.clear();
        QString prompt;
        dialogs.Then([&](QDialog& d) {
            prompt = d.findChild<QLabel*>()->text();
            TypeText(c.typed)(d);
            ClickButton("开始")(d);
        });
        w.AskKeyword();
        EXPECT_EQ(prompt, Q("请输入两个关键字，所有诗句必须同时包含这两个字："));
        if (*c.keyword != '\0') {
            EXPECT_EQ(w.Setup().FKeyword, A(c.keyword)) << c.typed;
            EXPECT_TRUE(GameWasRestarted()) << c.typed;
            EXPECT_EQ(w.Game().Rule().SecondKeyword, A(c.keyword + 3)) << c.typed;
            EXPECT_TRUE(boxes.Calls.empty()) << c.typed;
        } else {
            ASSERT_EQ(boxes.Calls.size(), 1u) << c.typed;
            EXPECT_EQ(boxes.Calls[0].Text, A("双字飞花令请输入两个不同的字！"));
            EXPECT_EQ(w.Setup().FKeyword, A("春风")) << c.typed;
            EXPECT_TRUE(GameUntouched()) << c.typed;
        }
        dialogs.Seen.clear();
    }
}

} // namespace
