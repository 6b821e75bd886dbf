// The options that change how verse is seen and typed: marks on the fitting characters,
// traditional input and timed turns, played through the window.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/poem_marks.h"
#include "app/turn_timer.h"
#include "tests/game/game_window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

struct TMark {
    int Start;
    int Length;
    bool operator==(const TMark&) const = default;
};

void PrintTo(const TMark& m, std::ostream* os) {
    *os << "{" << m.Start << ", " << m.Length << "}";
}

// The marks drawn on each line of the history box, checking that every one has the look.
std::vector<std::vector<TMark>> HistoryMarks(const QPlainTextEdit* memo) {
    std::vector<std::vector<TMark>> lines;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        std::vector<TMark> marks;
        for (const auto& r : b.layout()->formats()) {
            EXPECT_EQ(r.format.foreground().color(), QColor(139, 24, 24));
            EXPECT_EQ(r.format.fontWeight(), QFont::Bold);
            EXPECT_FALSE(r.format.hasProperty(QTextFormat::FontFamilies)); // the box's own face
            marks.push_back({r.start, r.length});
        }
        lines.push_back(marks);
    }
    return lines;
}

using MarksTest = GameWindowTest;

TEST_F(MarksTest, HistoryMarksOnlyTheFittingCharactersOfEachSentence) {
    w.Setup().FVersusComputer = true;
    w.StartGame();
    Submit("月落乌啼霜满天"); // the computer answers 床前明月光
    const std::vector<std::vector<TMark>> expected = {
        {{4, 1}}, {}, {}, // 用户: 月落乌啼霜满天 (the title 枫桥夜泊 holds no 月 anyway)
        {{7, 1}}, {}, {}, // 电脑: 床前明月光, and not the 月 of a reference
    };
    EXPECT_EQ(HistoryMarks(w.Screen().FHistoryMemo), expected);
    // The text, and what a copy gives, stay plain.
    EXPECT_EQ(History(), QStringList({Q("用户: 月落乌啼霜满天"), Q("  ——《枫桥夜泊》【唐】张继"),
                                      "", Q("电脑: 床前明月光"), Q("  ——《静夜思》李白"), ""}));
    w.Screen().FHistoryMemo->selectAll();
    w.Screen().FHistoryMemo->copy();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), w.Screen().FHistoryMemo->toPlainText());
    EXPECT_FALSE(copied->html().contains("8b1818", Qt::CaseInsensitive));
}

TEST_F(MarksTest, UnderAThemeTheMatchedWordIsMarked) {
    w.Setup().FKeywordMode = false;
    w.Setup().FKeyword.clear();
    w.Setup().FTheme = G("月亮（月亮、思乡）");
    w.StartGame();
    Submit("海上明月共潮生");
    EXPECT_EQ(HistoryMarks(w.Screen().FHistoryMemo)[0], (std::vector<TMark>{{7, 1}}));
    // A new game clears the box and its marks.
    w.StartGame();
    EXPECT_EQ(HistoryMarks(w.Screen().FHistoryMemo), std::vector<std::vector<TMark>>({{}}));
}

TEST_F(MarksTest, SwitchedOffNothingIsMarked) {
    w.Setup().FOptions.HighlightKeyword = false;
    w.StartGame();
    Submit("举头望明月");
    for (const auto& line : HistoryMarks(w.Screen().FHistoryMemo)) {
        EXPECT_TRUE(line.empty());
    }
    EXPECT_TRUE(PoemMarks(w.Screen().FPoemTextLabel).isEmpty());
}

// Pixels of the title colour: red well above green, which neither the text colour
// (60, 30, 0) nor the panel (235, 240, 242) has, however they blend.
QRect TitleColouredArea(const QImage& image) {
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() - c.green() > 50) {
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    return area;
}

TEST_F(MarksTest, PoemPanelMarksTheSentenceInThePoemAndKeepsItsText) {
    w.StartGame();
    Submit("举头望明月");
    const QString shown = Q("床前明月光，\r\n疑是地上霜。\r\n举头望明月，\r\n低头思故乡。");
    ASSERT_EQ(w.Screen().FPoemTextLabel->text(), shown);
    const auto marks = PoemMarks(w.Screen().FPoemTextLabel);
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].start, shown.indexOf(Q("举头望明月")) + 4);
    EXPECT_EQ(marks[0].length, 1);

    // Drawn: only the 月 of the third line takes the title colour.
    const QImage marked = w.Screen().FPoemTextLabel->grab().toImage();
    const QRect red = TitleColouredArea(marked);
    ASSERT_FALSE(red.isEmpty());
    const QFontMetrics fm(w.Screen().FPoemTextLabel->font());
    const int left = fm.horizontalAdvance(Q("举头望明"));
    const int right = fm.horizontalAdvance(Q("举头望明月"));
    EXPECT_GE(red.left(), left - 2);
    EXPECT_LE(red.right(), right + 2);
    EXPECT_GE(red.top(), 2 * fm.lineSpacing() - 2);
    EXPECT_LE(red.bottom(), 3 * fm.lineSpacing() + 2);

    // The next poem is drawn plain until its own sentence is marked.
    w.ShowPoem(G("春眠不觉晓，处处闻啼鸟。"), G("春晓"), G("孟浩然"), G("唐"));
    EXPECT_TRUE(PoemMarks(w.Screen().FPoemTextLabel).isEmpty());
    EXPECT_TRUE(TitleColouredArea(w.Screen().FPoemTextLabel->grab().toImage()).isEmpty());
}

using TraditionalTest = GameWindowTest;

TEST_F(TraditionalTest, ATraditionalLineIsAcceptedAsTheStoreHoldsIt) {
    w.StartGame();
    Submit("舉頭望明月");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("妙哉！正确！"));
    EXPECT_EQ(History()[0], Q("用户: 举头望明月"));
    EXPECT_TRUE(w.Game().Used().Contains(G("举头望明月")));
    EXPECT_EQ(HistoryMarks(w.Screen().FHistoryMemo)[0], (std::vector<TMark>{{8, 1}}));
    // Said before, in either form.
    Submit("舉頭望明月");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("此诗句已被说过，请换一句！"));
    Submit("牀前明月光");
    EXPECT_EQ(History()[3], Q("用户: 床前明月光"));
}

TEST_F(TraditionalTest, SwitchedOffTheLineIsCheckedAsTyped) {
    w.Setup().FOptions.TraditionalInput = false;
    w.StartGame();
    Submit("舉頭望明月");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("未在数据库中找到此诗句，请重试！"));
    EXPECT_TRUE(History().isEmpty());
}

class TimedTurnTest : public GameWindowTest {
  protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        w.UseClock([this] { return now; });
        w.Setup().FOptions.TurnTimeLimitSeconds = 15;
    }
    void TearDown() override { GameWindowTest::TearDown(); }
    void Wait(int64_t ms) {
        now += ms;
        ASSERT_NE(w.TurnTimer(), nullptr);
        w.TurnTimer()->Tick();
    }
    int64_t now = 5'000'000;
};

TEST_F(TimedTurnTest, CountsDownOnTheRoundLineAndEndsTheGameAtZero) {
    w.StartGame();
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合 · 剩余 15 秒"));
    Wait(3'000);
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合 · 剩余 12 秒"));
    // A refused line does not give the time back.
    Submit("疑是地上霜");
    Wait(0);
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合 · 剩余 12 秒"));
    // An accepted one starts the next turn.
    Submit("床前明月光");
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合 · 剩余 15 秒"));
    Wait(14'999);
    EXPECT_TRUE(w.Game().Playing());
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合 · 剩余 1 秒"));
    Wait(1);
    EXPECT_FALSE(w.Game().Playing());
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("时间到！您一共想出了 1 句诗句，真棒！"));
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合"));
    EXPECT_FALSE(w.Screen().FInputEdit->isEnabled());
    EXPECT_FALSE(w.Screen().FSubmitButton->isEnabled());
    EXPECT_FALSE(w.Screen().FGiveUpButton->isEnabled());
    Wait(60'000); // nothing more happens
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("时间到！您一共想出了 1 句诗句，真棒！"));
}

TEST_F(TimedTurnTest, AgainstTheComputerTheTurnStartsAfterItsReply) {
    w.Setup().FVersusComputer = true;
    w.Setup().FOptions.TurnTimeLimitSeconds = 30;
    w.StartGame();
    Wait(20'000);
    Submit("月落乌啼霜满天");
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 2 回合 · 剩余 30 秒"));
    Wait(30'000);
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("时间到！你认输了，电脑获胜！比分: 1 : 1"));
}

TEST_F(TimedTurnTest, HoldsStillWhileADialogIsOpen) {
    w.StartGame();
    Wait(5'000);
    {
        QDialog dialog;
        dialog.setModal(true);
        dialog.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        Wait(60'000);
        EXPECT_TRUE(w.Game().Playing());
        EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合 · 剩余 10 秒"));
    }
    Wait(0);
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合 · 剩余 10 秒"));
    Wait(10'000);
    EXPECT_FALSE(w.Game().Playing());
}

TEST_F(TimedTurnTest, TheTimeUpLineCountsTheHintsLikeAnyEnd) {
    w.StartGame();
    w.ShowHint();
    Wait(15'000);
    EXPECT_FALSE(w.Game().Playing());
    EXPECT_EQ(Text(w.Screen().FMessageLabel),
              Q("时间到！您一共想出了 0 句诗句，真棒！（用了 1 次提示）"));
}

TEST_F(TimedTurnTest, GivingUpOrNoLimitLeavesTheRoundLineAsItIs) {
    w.StartGame();
    w.GiveUp();
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合"));
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("您一共想出了 0 句诗句，真棒！"));
    w.Setup().FOptions.TurnTimeLimitSeconds = 0;
    w.StartGame();
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合"));
    EXPECT_FALSE(w.Game().Countdown().Running());
}

// Options changed while a game runs (as the options dialog leaves them) wait for the next
// game: the running one keeps the level, the marks, the input form and the timing it began
// with.
class OptionChangeTest : public GameWindowTest {
  protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        w.UseClock([] { return int64_t{5'000'000}; });
        // Only 春江花月夜 is known at 初学.
        TPoemArray poems(w.Store().Poems().begin(), w.Store().Poems().end());
        poems.SetFame(2, 70);
        w.Store().Assign(std::move(poems), true);
        w.Setup().FVersusComputer = true;
    }
    void TearDown() override { GameWindowTest::TearDown(); }
};

TEST_F(OptionChangeTest, TakesEffectAtTheNextGame) {
    w.StartGame();
    TGameOptions changed;
    changed.ComputerLevel = TComputerLevel::Beginner;
    changed.HighlightKeyword = false;
    changed.TraditionalInput = false;
    changed.TurnTimeLimitSeconds = 15;
    w.Setup().FOptions = changed;

    Submit("舉頭望明月");
    EXPECT_EQ(History()[0], Q("用户: 举头望明月"));
    EXPECT_EQ(HistoryMarks(w.Screen().FHistoryMemo)[0], (std::vector<TMark>{{8, 1}}));
    EXPECT_FALSE(PoemMarks(w.Screen().FPoemTextLabel).isEmpty());
    EXPECT_EQ(History()[3], Q("电脑: 床前明月光")); // 博学: the first free sentence
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 2 回合"));

    w.StartGame();
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合 · 剩余 15 秒"));
    Submit("舉頭望明月");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("未在数据库中找到此诗句，请重试！"));
    Submit("举头望明月");
    EXPECT_TRUE(HistoryMarks(w.Screen().FHistoryMemo)[0].empty());
    EXPECT_TRUE(PoemMarks(w.Screen().FPoemTextLabel).isEmpty());
    EXPECT_EQ(History()[3], Q("电脑: 海上明月共潮生")); // 初学: the best known poem only
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 2 回合 · 剩余 15 秒"));

    // Back to the defaults mid-game: the timed game stays timed.
    w.Setup().FOptions = TGameOptions{};
    Submit("床前明月光");
    EXPECT_EQ(Text(w.Screen().FMessageLabel), Q("电脑已无相关诗句，你赢了！"));
    w.StartGame();
    EXPECT_EQ(Text(w.Screen().FRoundLabel), Q("第 1 回合"));
}

} // namespace
