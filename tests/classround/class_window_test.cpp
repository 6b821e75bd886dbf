// A student's window in a class round: it shows what the room stored, in the room's order,
// and a line only once the server has stored it; refusals and a lost connection are said on
// the message line, and what was shown stays.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/class_round_view.h"
#include "app/uMain.h"
#include "classround/class_texts.h"
#include "store/sentence_split.h"
#include "store/text_cp936.h"
#include "tests/classround/class_test_server.h"
#include "tests/support/needs.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// How long to wait for what must come: a deadline, not a speed asked for, and loose enough for
// a sanitizer build on a busy machine (a pass waits only as long as the event takes).
constexpr int kDeadlineMs = 60000;

TPoemRecord Poem(const char* content) {
    TPoemRecord poem{
        Utf8ToAnsi("无题"), Utf8ToAnsi("佚名"), Utf8ToAnsi("唐"), Utf8ToAnsi(content), {}};
    int count = 0;
    SplitSentences(poem.Content, poem.Sentences, count);
    return poem;
}

class ClassWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        if (ClassServerConnInfo().empty()) {
            FHL_MISSING() << "no PostgreSQL server: FHL_TEST_PG_CONNSTR is unset (scripts/test "
                             "sources scripts/test-postgres)";
        }
        ASSERT_TRUE(MakeClassDatabase("t_class_window", Db));
        w.BuildScreen();
        w.Store().Assign({Poem("花落知多少，感时花溅泪。落花时节又逢君，人面桃花相映红。")});
        Game =
            std::make_unique<TFeihualingGame>(w.Store(), SeededIndex(1), [] { return int64_t{0}; });

        Teacher = std::make_unique<TClassClient>(Db.Player);
        ASSERT_TRUE(Teacher->Connect(Error)) << Error;
        TRoomSetup setup;
        setup.Rule.Keyword = Utf8ToAnsi("花");
        ASSERT_TRUE(Teacher->OpenRoom(setup).Ok);
        auto mine = std::make_unique<TClassClient>(Db.Player);
        ASSERT_TRUE(mine->Connect(Error)) << Error;
        ASSERT_TRUE(mine->Join(Teacher->Code(), Utf8ToAnsi("小明")).Ok);
        Other = std::make_unique<TClassClient>(Db.Player);
        ASSERT_TRUE(Other->Connect(Error)) << Error;
        ASSERT_TRUE(Other->Join(Teacher->Code(), Utf8ToAnsi("小红")).Ok);

        TClassWindowLink link;
        link.Screen = &w.Screen();
        link.StartLocal = [this](const TRule& rule) { Game->Start(rule, false, TGameOptions{}); };
        link.MarkUsed = [this](const std::string& line) { Game->MarkUsed(line); };
        link.Check = [this](const std::string& line) { return Game->Check(line); };
        link.Source = [] { return 0; };
        link.Messages = boxes.Sink();
        View = std::make_unique<TClassRoundView>(std::move(mine), std::move(link));
    }

    QString Message() const { return w.Screen().FMessageLabel->text(); }
    QString History() const { return w.Screen().FHistoryMemo->toPlainText(); }
    bool WaitForHistory(const char* utf8) {
        return QTest::qWaitFor([&] { return History().contains(Q(utf8)); }, kDeadlineMs);
    }

    TMessageBoxRecorder boxes;
    TClassTestDatabase Db;
    std::string Error;
    TfrmMain w{BuildEnvironment(boxes.Sink())};
    std::unique_ptr<TFeihualingGame> Game;
    std::unique_ptr<TClassClient> Teacher;
    std::unique_ptr<TClassClient> Other;
    std::unique_ptr<TClassRoundView> View;
};

} // namespace

TEST_F(ClassWindowTest, ALineIsShownOnlyOnceTheRoomStoredIt) {
    // Not started: refused by the server, nothing shown.
    EXPECT_FALSE(View->Submit(Utf8ToAnsi("花落知多少")));
    EXPECT_EQ(Message(), AnsiToQString(RefusalText(TClassRefusal::NotPlaying)));
    EXPECT_FALSE(History().contains(Q("花落知多少")));

    ASSERT_TRUE(Teacher->Control(TClassCommand::Start).Ok);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Message() == Q("轮到你了！"); }, kDeadlineMs))
        << Message().toStdString();
    // Refused by this game's own check: not in the poems; the server is not asked.
    EXPECT_FALSE(View->Submit(Utf8ToAnsi("花开花落")));
    EXPECT_FALSE(History().contains(Q("花开花落")));
    EXPECT_TRUE(View->Submit(Utf8ToAnsi("花落知多少")));
    EXPECT_TRUE(History().contains(Q("小明：花落知多少")));

    // Another computer's line arrives through the notification.
    ASSERT_TRUE(Other->Say(Utf8ToAnsi("感时花溅泪")).Ok);
    ASSERT_TRUE(WaitForHistory("小红：感时花溅泪"));
    // Said already in the room: this game knows it and refuses before sending.
    EXPECT_FALSE(View->Submit(Utf8ToAnsi("感时花溅泪")));
    EXPECT_EQ(History().count(Q("感时花溅泪")), 1);
    EXPECT_TRUE(View->Submit(Utf8ToAnsi("落花时节又逢君")));
    // Out of turn: the server refuses, nothing shown.
    EXPECT_FALSE(View->Submit(Utf8ToAnsi("人面桃花相映红")));
    EXPECT_EQ(Message(), AnsiToQString(RefusalText(TClassRefusal::NotYourTurn)));
    EXPECT_FALSE(History().contains(Q("人面桃花相映红")));
}

TEST_F(ClassWindowTest, ADroppedConnectionIsSaidAndTheSeatComesBack) {
    ASSERT_TRUE(Teacher->Control(TClassCommand::Start).Ok);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Message() == Q("轮到你了！"); }, kDeadlineMs));
    ASSERT_TRUE(View->Submit(Utf8ToAnsi("花落知多少")));
    const QString shown = History();

    // The server drops every connection of the room's players (as a restart does).
    ClassExec(Db.Admin, {"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                         "application_name = 'feihualing' AND datname = current_database() "
                         "AND pid <> pg_backend_pid()"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return View->ConnectionLost(); }, kDeadlineMs));
    EXPECT_TRUE(Message().contains(Q("断开了连接")));
    EXPECT_EQ(History(), shown);
    // A line typed meanwhile is not sent and not shown.
    EXPECT_FALSE(View->Submit(Utf8ToAnsi("人面桃花相映红")));
    EXPECT_FALSE(History().contains(Q("人面桃花相映红")));

    // Back with the same seat: what was said meanwhile arrives.
    ASSERT_TRUE(Other->Connect(Error)) << Error;
    ASSERT_TRUE(Other->Say(Utf8ToAnsi("感时花溅泪")).Ok);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !View->ConnectionLost(); }, kDeadlineMs));
    ASSERT_TRUE(WaitForHistory("小红：感时花溅泪"));
    EXPECT_EQ(View->Client().Seat(), 1);
    EXPECT_TRUE(History().startsWith(shown));
}
