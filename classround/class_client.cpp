// SPDX-License-Identifier: GPL-3.0-or-later
#include "classround/class_client.h"

#include "store/text_cp936.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace {

int ToInt(const TPgValue& v, int otherwise = 0) {
    return v ? std::atoi(v->c_str()) : otherwise;
}

bool ToBool(const TPgValue& v) {
    return v && *v == "t";
}

std::string Gbk(const TPgValue& v) {
    return v ? Utf8ToAnsi(*v) : std::string();
}

TRoomPhase PhaseOf(const std::string& state) {
    if (state == "playing") {
        return TRoomPhase::Playing;
    }
    if (state == "paused") {
        return TRoomPhase::Paused;
    }
    if (state == "ended") {
        return TRoomPhase::Ended;
    }
    return TRoomPhase::Waiting;
}

TRoomEntryKind KindOf(const std::string& kind) {
    static const std::array<std::pair<const char*, TRoomEntryKind>, 8> kKinds{{
        {"line", TRoomEntryKind::Line},
        {"join", TRoomEntryKind::Join},
        {"start", TRoomEntryKind::Start},
        {"pause", TRoomEntryKind::Pause},
        {"timeout", TRoomEntryKind::TimeUp},
        {"absent", TRoomEntryKind::Absent},
        {"remove", TRoomEntryKind::Remove},
        {"end", TRoomEntryKind::End},
    }};
    for (const auto& [name, value] : kKinds) {
        if (kind == name) {
            return value;
        }
    }
    return TRoomEntryKind::Other;
}

TClassReply LostReply(const std::string& detail) {
    TClassReply r;
    r.Refusal = TClassRefusal::Lost;
    r.Detail = detail;
    return r;
}

} // namespace

TClassRefusal RefusalFromReason(const std::string& reason) {
    static const std::array<std::pair<const char*, TClassRefusal>, 15> kReasons{{
        {"no such room", TClassRefusal::NoRoom},
        {"not a seat of this room", TClassRefusal::NotSeat},
        {"not the teacher of this room", TClassRefusal::NotTeacher},
        {"bad name", TClassRefusal::BadName},
        {"name taken", TClassRefusal::NameTaken},
        {"room full", TClassRefusal::RoomFull},
        {"round ended", TClassRefusal::RoundEnded},
        {"bad rule", TClassRefusal::BadRule},
        {"bad setting", TClassRefusal::BadRule},
        {"bad line", TClassRefusal::BadLine},
        {"not playing", TClassRefusal::NotPlaying},
        {"time up", TClassRefusal::TimeUp},
        {"not your turn", TClassRefusal::NotYourTurn},
        {"already said", TClassRefusal::AlreadySaid},
        {"no seats", TClassRefusal::NoSeats},
    }};
    for (const auto& [text, value] : kReasons) {
        if (reason == text) {
            return value;
        }
    }
    return reason == "no such seat" ? TClassRefusal::NoSuchSeat : TClassRefusal::Other;
}

bool ValidRoomCode(const std::string& code) {
    if (code.size() != 6) {
        return false;
    }
    for (char c : code) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool TClassClient::Connect(std::string& error) {
    if (!FLink.Open(FConnInfo, error)) {
        return false;
    }
    if (!InRoom()) {
        return true;
    }
    if (!Listen(error)) {
        return false;
    }
    std::vector<TPgRow> rows;
    const TClassReply back =
        Call("SELECT ok, reason FROM fhl_class.rejoin($1, $2)", {FCode, FToken}, rows);
    if (!back.Ok) {
        error = back.Detail;
        if (back.Refusal != TClassRefusal::Lost) {
            // The seat is gone (removed, or the room with it): stay disconnected from it.
            FLink.Close();
        }
        return false;
    }
    return Refresh(error);
}

bool TClassClient::Listen(std::string& error) {
    // The code is six digits (checked before it was stored), so it can stand in the name.
    const std::string sql = "LISTEN \"fhl_room_" + FCode + "\"";
    return FLink.Exec(sql.c_str(), error);
}

TClassClient::TInput TClassClient::ReadInput() {
    TInput in;
    std::vector<std::string> payloads;
    in.Lost = !FLink.ReadNotifications(payloads);
    in.News = !payloads.empty();
    return in;
}

TClassReply TClassClient::Call(const char* sql, const std::vector<TPgValue>& params,
                               std::vector<TPgRow>& rows) {
    std::string error;
    if (!FLink.Query(sql, params, rows, error)) {
        return LostReply(error);
    }
    TClassReply reply;
    if (rows.empty() || rows[0].size() < 2) {
        reply.Refusal = TClassRefusal::Other;
        reply.Detail = "no answer";
        return reply;
    }
    reply.Ok = ToBool(rows[0][0]);
    if (!reply.Ok) {
        reply.Detail = rows[0][1].value_or("");
        reply.Refusal = RefusalFromReason(reply.Detail);
    }
    return reply;
}

TClassReply TClassClient::OpenRoom(const TRoomSetup& setup) {
    std::vector<TPgRow> rows;
    TClassReply reply =
        Call("SELECT ok, reason, code, token FROM fhl_class.open_room($1::boolean, $2, $3, "
             "$4::integer, $5::integer, $6::integer)",
             {setup.Rule.KeywordMode ? "true" : "false", AnsiToUtf8(setup.Rule.Keyword),
              AnsiToUtf8(setup.Rule.Theme), std::to_string(setup.Source),
              std::to_string(setup.CountdownSeconds), std::to_string(setup.Teams)},
             rows);
    if (!reply.Ok) {
        return reply;
    }
    const std::string code = rows[0][2].value_or("");
    if (!ValidRoomCode(code)) {
        return {false, TClassRefusal::Other, "bad room code", 0};
    }
    FCode = code;
    FToken = rows[0][3].value_or("");
    FTeacher = true;
    FSeat = 0;
    FView = {};
    std::string error;
    if (!Listen(error) || !Refresh(error)) {
        return LostReply(error);
    }
    return reply;
}

TClassReply TClassClient::Join(const std::string& code, const std::string& nameGbk) {
    if (!ValidRoomCode(code)) {
        return {false, TClassRefusal::NoRoom, "not a room code", 0};
    }
    std::vector<TPgRow> rows;
    TClassReply reply = Call("SELECT ok, reason, token, seat FROM fhl_class.join_room($1, $2)",
                             {code, AnsiToUtf8(nameGbk)}, rows);
    if (!reply.Ok) {
        return reply;
    }
    FCode = code;
    FToken = rows[0][2].value_or("");
    FTeacher = false;
    FSeat = ToInt(rows[0][3]);
    FView = {};
    std::string error;
    if (!Listen(error) || !Refresh(error)) {
        return LostReply(error);
    }
    return reply;
}

TClassReply TClassClient::Say(const std::string& lineGbk) {
    std::vector<TPgRow> rows;
    TClassReply reply = Call("SELECT ok, reason, number FROM fhl_class.say_line($1, $2, $3)",
                             {FCode, FToken, AnsiToUtf8(lineGbk)}, rows);
    if (reply.Ok) {
        reply.Number = ToInt(rows[0][2]);
    }
    return reply;
}

TClassReply TClassClient::Control(TClassCommand command, int seat) {
    static const std::array<const char*, 4> kActions{"start", "pause", "remove", "end"};
    std::vector<TPgRow> rows;
    return Call("SELECT ok, reason FROM fhl_class.control($1, $2, $3, $4::integer)",
                {FCode, FToken, kActions[static_cast<size_t>(command)], std::to_string(seat)},
                rows);
}

TClassReply TClassClient::Tick() {
    std::vector<TPgRow> rows;
    return Call("SELECT ok, reason FROM fhl_class.tick($1, $2)", {FCode, FToken}, rows);
}

bool TClassClient::Refresh(std::string& error) {
    if (!InRoom()) {
        return true;
    }
    // The first time, the rule (and teams) first: the seats are made from the history.
    if (FView.LastNumber() == 0 && !ReadState(error)) {
        return false;
    }
    return ReadNews(error);
}

void TClassClient::ApplyEntry(const TRoomEntry& e) {
    auto seat = std::find_if(FView.Seats.begin(), FView.Seats.end(),
                             [&](const TRoomSeat& s) { return s.Seat == e.Seat; });
    switch (e.Kind) {
    case TRoomEntryKind::Join:
        if (seat == FView.Seats.end()) {
            TRoomSeat joined;
            joined.Seat = e.Seat;
            joined.Name = e.Name;
            joined.Team = FView.Setup.Teams > 0 ? (e.Seat - 1) % FView.Setup.Teams + 1 : 0;
            FView.Seats.push_back(std::move(joined));
        }
        break;
    case TRoomEntryKind::Line:
        if (seat != FView.Seats.end()) {
            ++seat->Score;
        }
        break;
    case TRoomEntryKind::TimeUp:
    case TRoomEntryKind::Absent:
        if (seat != FView.Seats.end()) {
            seat->In = false;
        }
        break;
    case TRoomEntryKind::Remove:
        if (seat != FView.Seats.end()) {
            seat->In = false;
            seat->Removed = true;
        }
        break;
    default:
        break;
    }
}

bool TClassClient::ReadState(std::string& error) {
    std::vector<TPgRow> rows;
    if (!FLink.Query("SELECT keyword_mode, keyword, theme, source, countdown_seconds, teams, "
                     "state, turn_position, turn_left_ms FROM fhl_class.room_state($1, $2)",
                     {FCode, FToken}, rows, error)) {
        return false;
    }
    if (rows.empty()) {
        return true; // the room is gone; what was shown stays
    }
    const TPgRow& r = rows[0];
    FView.Setup.Rule.KeywordMode = ToBool(r[0]);
    FView.Setup.Rule.Keyword = Gbk(r[1]);
    FView.Setup.Rule.Theme = Gbk(r[2]);
    FView.Setup.Source = ToInt(r[3]);
    FView.Setup.CountdownSeconds = ToInt(r[4]);
    FView.Setup.Teams = ToInt(r[5]);
    FView.Phase = PhaseOf(r[6].value_or(""));
    FView.TurnSeat = ToInt(r[7]);
    FView.TurnLeftMs = r[8] ? std::optional<int>(ToInt(r[8])) : std::nullopt;
    return true;
}

bool TClassClient::ServerSeats(std::vector<TRoomSeat>& seats, std::string& error) {
    std::vector<TPgRow> rows;
    if (!FLink.Query("SELECT seat_no, name, team, score, state FROM fhl_class.room_seats($1, $2)",
                     {FCode, FToken}, rows, error)) {
        return false;
    }
    seats.clear();
    for (const TPgRow& r : rows) {
        TRoomSeat seat;
        seat.Seat = ToInt(r[0]);
        seat.Name = Gbk(r[1]);
        seat.Team = ToInt(r[2]);
        seat.Score = ToInt(r[3]);
        const std::string state = r[4].value_or("");
        seat.In = state == "in";
        seat.Removed = state == "removed";
        seats.push_back(std::move(seat));
    }
    return true;
}

bool TClassClient::ReadNews(std::string& error) {
    // The server hands out a bounded batch of entries at a time; read until all are here.
    for (;;) {
        std::vector<TPgRow> rows;
        if (!FLink.Query("SELECT number, kind, seat_no, name, text, state, turn_position, "
                         "turn_left_ms FROM fhl_class.room_news($1, $2, $3::integer)",
                         {FCode, FToken, std::to_string(FView.LastNumber())}, rows, error)) {
            return false;
        }
        size_t entries = 0;
        for (const TPgRow& r : rows) {
            if (!r[0]) {
                FView.Phase = PhaseOf(r[5].value_or(""));
                FView.TurnSeat = ToInt(r[6]);
                FView.TurnLeftMs = r[7] ? std::optional<int>(ToInt(r[7])) : std::nullopt;
                continue;
            }
            ++entries;
            TRoomEntry e;
            e.Number = ToInt(r[0]);
            if (e.Number <= FView.LastNumber()) {
                continue;
            }
            e.Kind = KindOf(r[1].value_or(""));
            e.Seat = ToInt(r[2]);
            e.Name = Gbk(r[3]);
            e.Text = Gbk(r[4]);
            ApplyEntry(e);
            FView.History.push_back(std::move(e));
        }
        if (entries < 5000) {
            return true;
        }
    }
}
