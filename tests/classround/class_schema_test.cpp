// The class server's functions refuse what they must, log it, and leave the tables as they
// were; the players' role reaches nothing but the functions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classround/class_client.h"
#include "store/text_cp936.h"
#include "tests/classround/class_test_server.h"
#include "tests/support/needs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

class ClassSchemaTest : public testing::Test {
  protected:
    void SetUp() override {
        if (ClassServerConnInfo().empty()) {
            FHL_MISSING() << "no PostgreSQL server: FHL_TEST_PG_CONNSTR is unset (scripts/test "
                             "sources scripts/test-postgres)";
        }
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("t_class_") + info->name();
        for (char& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        ASSERT_TRUE(MakeClassDatabase(name, Db));
        Teacher = std::make_unique<TClassClient>(Db.Player);
        First = std::make_unique<TClassClient>(Db.Player);
        Second = std::make_unique<TClassClient>(Db.Player);
    }

    // A room with the keyword 花, teacher and two seats (小明, 小红), started: 小明's turn.
    void OpenStartedRoom(int countdown = 0) {
        TRoomSetup setup;
        setup.Rule.Keyword = Utf8ToAnsi("花");
        setup.CountdownSeconds = countdown;
        ASSERT_TRUE(Teacher->Connect(Error)) << Error;
        ASSERT_TRUE(Teacher->OpenRoom(setup).Ok);
        ASSERT_TRUE(First->Connect(Error)) << Error;
        ASSERT_TRUE(First->Join(Teacher->Code(), Utf8ToAnsi("小明")).Ok);
        ASSERT_TRUE(Second->Connect(Error)) << Error;
        ASSERT_TRUE(Second->Join(Teacher->Code(), Utf8ToAnsi("小红")).Ok);
        ASSERT_TRUE(Teacher->Control(TClassCommand::Start).Ok);
        ASSERT_TRUE(Teacher->Refresh(Error));
        ASSERT_EQ(Teacher->View().TurnSeat, 1);
    }

    std::string Tables() {
        return ClassDump(Db.Admin, "SELECT id, code, state, turn_seat, last_number FROM "
                                   "fhl_class.rooms ORDER BY id") +
               ClassDump(Db.Admin, "SELECT id, position, name, score, state FROM "
                                   "fhl_class.seats ORDER BY id") +
               ClassDump(Db.Admin, "SELECT room_id, number, kind, seat_id, text FROM "
                                   "fhl_class.lines ORDER BY room_id, number");
    }

    TClassTestDatabase Db;
    std::string Error;
    // Made once the database is there.
    std::unique_ptr<TClassClient> Teacher;
    std::unique_ptr<TClassClient> First;
    std::unique_ptr<TClassClient> Second;
};

struct TBadCall {
    const char* What;
    // $1 the room's code, $2 the token of 小明 (whose turn it is), $3 the teacher's token,
    // $4 the token of 小红
    const char* Sql;
    const char* ExpectedReason; // as the server words it
};

} // namespace

TEST_F(ClassSchemaTest, BadInputIsRefusedLoggedAndChangesNothing) {
    // Clients keep their tokens to themselves: the test plays the room through SQL to hold
    // them.
    TPgLink player;
    ASSERT_TRUE(player.Open(Db.Player, Error)) << Error;
    std::vector<TPgRow> rows;
    auto call = [&](const char* sql, const std::vector<TPgValue>& params) {
        EXPECT_TRUE(player.Query(sql, params, rows, Error)) << Error;
        EXPECT_EQ(rows.at(0).at(0).value_or(""), "t") << sql;
        return rows.at(0).back().value_or("");
    };
    player.Query("SELECT ok, code, token FROM fhl_class.open_room(true, '花', '', 0, 0, 0)", {},
                 rows, Error);
    ASSERT_EQ(rows.size(), 1u) << Error;
    const std::string code = rows[0][1].value_or("");
    const std::string teacher = rows[0][2].value_or("");
    call("SELECT ok, token FROM fhl_class.join_room($1, '小明')", {code});
    const std::string ming = rows[0][1].value_or("");
    call("SELECT ok, token FROM fhl_class.join_room($1, '小红')", {code});
    const std::string hong = rows[0][1].value_or("");
    call("SELECT ok FROM fhl_class.control($1, $2, 'start', 0)", {code, teacher});
    ASSERT_EQ(ming.size(), 64u);

    const TBadCall cases[] = {
        {"wrong code", "SELECT ok, reason FROM fhl_class.join_room('99999x', 'a')", "no such room"},
        {"SQL in a name",
         "SELECT ok, reason FROM fhl_class.join_room($1, 'x''); DROP TABLE fhl_class.seats;--')",
         "bad name"},
        {"markup in a name", "SELECT ok, reason FROM fhl_class.join_room($1, '<b>x</b>')",
         "bad name"},
        {"empty name", "SELECT ok, reason FROM fhl_class.join_room($1, '')", "bad name"},
        {"name of 17 characters",
         "SELECT ok, reason FROM fhl_class.join_room($1, repeat('名', 17))", "bad name"},
        {"name not in GBK", "SELECT ok, reason FROM fhl_class.join_room($1, '小😀')", "bad name"},
        {"name taken", "SELECT ok, reason FROM fhl_class.join_room($1, '小明')", "name taken"},
        {"forged token",
         "SELECT ok, reason FROM fhl_class.say_line($1, repeat('a', 64), '花落知多少')",
         "not a seat of this room"},
        {"a seat out of turn", "SELECT ok, reason FROM fhl_class.say_line($1, $4, '花落知多少')",
         "not your turn"},
        {"the right token with a wrong code",
         "SELECT ok, reason FROM fhl_class.say_line('000000', $2, '花落知多少')",
         "not a seat of this room"},
        {"the teacher saying a line",
         "SELECT ok, reason FROM fhl_class.say_line($1, $3, '花落知多少')",
         "not a seat of this room"},
        {"overlong line", "SELECT ok, reason FROM fhl_class.say_line($1, $2, repeat('花', 17))",
         "bad line"},
        {"empty line", "SELECT ok, reason FROM fhl_class.say_line($1, $2, '')", "bad line"},
        {"line not in GBK", "SELECT ok, reason FROM fhl_class.say_line($1, $2, '花落知多😀')",
         "bad line"},
        {"control character", "SELECT ok, reason FROM fhl_class.say_line($1, $2, E'花落\\n知多少')",
         "bad line"},
        {"a seat giving the teacher's commands",
         "SELECT ok, reason FROM fhl_class.control($1, $2, 'end', 0)",
         "not the teacher of this room"},
        {"unknown command", "SELECT ok, reason FROM fhl_class.control($1, $3, 'drop', 0)",
         "bad action"},
        {"removing no seat", "SELECT ok, reason FROM fhl_class.control($1, $3, 'remove', 99)",
         "no such seat"},
        {"rule of 17 characters",
         "SELECT ok, reason FROM fhl_class.open_room(true, repeat('花', 17), '', 0, 0, 0)",
         "bad rule"},
        {"negative countdown",
         "SELECT ok, reason FROM fhl_class.open_room(true, '花', '', 0, -5, 0)", "bad setting"},
        {"one team", "SELECT ok, reason FROM fhl_class.open_room(true, '花', '', 0, 0, 1)",
         "bad setting"},
        {"forged rejoin", "SELECT ok, reason FROM fhl_class.rejoin($1, 'x')",
         "not a seat of this room"},
    };
    for (const TBadCall& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string before = Tables();
        const std::string refusalsBefore =
            ClassDump(Db.Admin, "SELECT count(*) FROM fhl_class.refusals");
        // The values are digits and hexadecimal tokens: written into the statement as they
        // are, so that each case uses only the ones it names.
        std::string sql = c.Sql;
        const std::string values[] = {code, ming, teacher, hong};
        for (size_t i = 0; i < 4; ++i) {
            const std::string mark = "$" + std::to_string(i + 1);
            for (size_t at = sql.find(mark); at != std::string::npos; at = sql.find(mark)) {
                sql.replace(at, mark.size(), "'" + values[i] + "'");
            }
        }
        ASSERT_TRUE(player.Query(sql.c_str(), {}, rows, Error)) << Error;
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0].value_or(""), "f");
        EXPECT_EQ(rows[0][1].value_or(""), c.ExpectedReason);
        EXPECT_EQ(Tables(), before);
        EXPECT_NE(ClassDump(Db.Admin, "SELECT count(*) FROM fhl_class.refusals"), refusalsBefore);
    }
    // The name with SQL in it was logged as data, the tables are all there.
    EXPECT_NE(ClassDump(Db.Admin, "SELECT detail FROM fhl_class.refusals WHERE reason = 'bad name'")
                  .find("DROP TABLE"),
              std::string::npos);
}

TEST_F(ClassSchemaTest, PlayersReachTheFunctionsOnly) {
    OpenStartedRoom();
    TPgLink player;
    ASSERT_TRUE(player.Open(Db.Player, Error)) << Error;
    const char* denied[] = {
        "SELECT token_hash FROM fhl_class.seats",
        "SELECT * FROM fhl_class.rooms",
        "SELECT * FROM fhl_class.refusals",
        "INSERT INTO fhl_class.lines (room_id, number, kind) VALUES (1, 99, 'line')",
        "UPDATE fhl_class.seats SET score = 100",
        "DELETE FROM fhl_class.lines",
        "SELECT fhl_class.append(r, 'line', NULL, 'x', 'x') FROM fhl_class.rooms r",
        "SELECT fhl_class.pass_turn(NULL::fhl_class.rooms)",
        "CREATE TABLE fhl_class.mine (x int)",
    };
    std::vector<TPgRow> rows;
    for (const char* sql : denied) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(player.Query(sql, {}, rows, Error));
        EXPECT_NE(Error.find("permission denied"), std::string::npos) << Error;
    }
    // Reading another room, or any room with a forged token, gives nothing.
    TClassClient other(Db.Player);
    ASSERT_TRUE(other.Connect(Error));
    TRoomSetup setup;
    setup.Rule.Keyword = Utf8ToAnsi("月");
    ASSERT_TRUE(other.OpenRoom(setup).Ok);
    for (const char* read : {"SELECT * FROM fhl_class.room_lines($1, $2, 0)",
                             "SELECT * FROM fhl_class.room_seats($1, $2)",
                             "SELECT * FROM fhl_class.room_state($1, $2)"}) {
        SCOPED_TRACE(read);
        ASSERT_TRUE(player.Query(read, {other.Code(), std::string(64, 'f')}, rows, Error)) << Error;
        EXPECT_TRUE(rows.empty());
    }
}

TEST_F(ClassSchemaTest, TurnsGoRoundAndALineScoresOnce) {
    OpenStartedRoom();
    EXPECT_EQ(Second->Say(Utf8ToAnsi("花落知多少")).Refusal, TClassRefusal::NotYourTurn);
    const TClassReply said = First->Say(Utf8ToAnsi("花落知多少"));
    ASSERT_TRUE(said.Ok) << said.Detail;
    EXPECT_EQ(Second->Say(Utf8ToAnsi("花落知多少")).Refusal, TClassRefusal::AlreadySaid);
    ASSERT_TRUE(Second->Say(Utf8ToAnsi("感时花溅泪")).Ok);
    ASSERT_TRUE(Teacher->Refresh(Error)) << Error;
    EXPECT_EQ(Teacher->View().TurnSeat, 1);
    ASSERT_EQ(Teacher->View().Seats.size(), 2u);
    EXPECT_EQ(Teacher->View().Seats[0].Score, 1);
    EXPECT_EQ(Teacher->View().Seats[1].Score, 1);

    // Paused: nobody says a line; carried on: the same seat's turn.
    ASSERT_TRUE(Teacher->Control(TClassCommand::Pause).Ok);
    EXPECT_EQ(First->Say(Utf8ToAnsi("落花时节又逢君")).Refusal, TClassRefusal::NotPlaying);
    ASSERT_TRUE(Teacher->Control(TClassCommand::Start).Ok);
    // Removing the seat whose turn it is hands the turn on.
    ASSERT_TRUE(Teacher->Control(TClassCommand::Remove, 1).Ok);
    ASSERT_TRUE(Second->Refresh(Error)) << Error;
    EXPECT_EQ(Second->View().TurnSeat, 2);
    EXPECT_EQ(First->Say(Utf8ToAnsi("落花时节又逢君")).Refusal, TClassRefusal::NotSeat);
    ASSERT_TRUE(Teacher->Control(TClassCommand::End).Ok);
    EXPECT_EQ(Second->Say(Utf8ToAnsi("落花时节又逢君")).Refusal, TClassRefusal::NotPlaying);

    ASSERT_TRUE(Second->Refresh(Error)) << Error;
    std::vector<TRoomEntryKind> kinds;
    for (const TRoomEntry& e : Second->View().History) {
        kinds.push_back(e.Kind);
    }
    using K = TRoomEntryKind;
    EXPECT_EQ(kinds, (std::vector<K>{K::Join, K::Join, K::Start, K::Line, K::Line, K::Pause,
                                     K::Start, K::Remove, K::End}));
    EXPECT_EQ(Second->View().Phase, TRoomPhase::Ended);
}

TEST_F(ClassSchemaTest, TheServersClockEndsATurn) {
    OpenStartedRoom(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // Too late by the server's clock: refused, the seat is out and the turn moves on.
    EXPECT_EQ(First->Say(Utf8ToAnsi("花落知多少")).Refusal, TClassRefusal::TimeUp);
    ASSERT_TRUE(Second->Refresh(Error)) << Error;
    EXPECT_EQ(Second->View().TurnSeat, 2);
    ASSERT_TRUE(Second->Say(Utf8ToAnsi("花落知多少")).Ok);
    // The last seat in runs out too: anyone's tick ends the round.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_TRUE(Teacher->Tick().Ok);
    ASSERT_TRUE(Teacher->Refresh(Error)) << Error;
    EXPECT_EQ(Teacher->View().Phase, TRoomPhase::Ended);
    EXPECT_EQ(Teacher->View().Seats.at(1).Score, 1);
}

TEST_F(ClassSchemaTest, TeamsTakeTurns) {
    TRoomSetup setup;
    setup.Rule.Keyword = Utf8ToAnsi("花");
    setup.Teams = 2;
    ASSERT_TRUE(Teacher->Connect(Error)) << Error;
    ASSERT_TRUE(Teacher->OpenRoom(setup).Ok);
    std::vector<std::unique_ptr<TClassClient>> seats;
    for (const char* name : {"a", "b", "c", "d"}) {
        seats.push_back(std::make_unique<TClassClient>(Db.Player));
        ASSERT_TRUE(seats.back()->Connect(Error)) << Error;
        ASSERT_TRUE(seats.back()->Join(Teacher->Code(), name).Ok);
    }
    // a and c are team 1, b and d team 2; b leaves: a, d, c, (b gone), a …
    ASSERT_TRUE(Teacher->Control(TClassCommand::Remove, 2).Ok);
    ASSERT_TRUE(Teacher->Control(TClassCommand::Start).Ok);
    const char* lines[] = {"花落知多少", "感时花溅泪", "落花时节又逢君", "人面桃花相映红"};
    std::vector<int> order;
    for (const char* line : lines) {
        ASSERT_TRUE(Teacher->Refresh(Error)) << Error;
        const int turn = Teacher->View().TurnSeat;
        order.push_back(turn);
        ASSERT_TRUE(seats.at(static_cast<size_t>(turn - 1))->Say(Utf8ToAnsi(line)).Ok);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 4, 3, 1}));
}
