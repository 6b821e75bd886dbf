// A game's link to a class round on the class server: the teacher opens a room, a student
// joins one with its code and a name; both then follow the room's history, which the
// server numbers and notifies. Without Qt: the caller watches Socket() (an event loop, or
// poll in the headless seats) and calls ReadInput when it is readable.
//
// The seat's token lives only in this object; it is never logged or shown. After a lost
// connection, Connect again rejoins the same seat and reads what was missed.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classround/pg_link.h"
#include "classround/room_view.h"

#include <string>

// Why the server (or the client before asking it) refused a call.
enum class TClassRefusal {
    None,
    Lost, // no connection, or it dropped during the call (the outcome is read on rejoining)
    NoRoom,
    NotSeat,
    NotTeacher,
    BadName,
    NameTaken,
    RoomFull,
    RoundEnded,
    BadRule,
    BadLine,
    NotPlaying,
    TimeUp,
    NotYourTurn,
    AlreadySaid,
    NoSeats,
    NoSuchSeat,
    Other,
};

struct TClassReply {
    bool Ok = false;
    TClassRefusal Refusal = TClassRefusal::None;
    std::string Detail; // the server's or libpq's words, for a log; never a secret
    int Number = 0;     // Say: the line's number in the history
};

enum class TClassCommand { Start, Pause, Remove, End };

// The server's reason text as a refusal.
TClassRefusal RefusalFromReason(const std::string& reason);

// A room code as the teacher's screen shows it: six digits.
bool ValidRoomCode(const std::string& code);

class TClassClient {
  public:
    explicit TClassClient(std::string connInfo) : FConnInfo(std::move(connInfo)) {}

    // Opens the connection; in a room already, listens to it again, rejoins the seat and
    // reads what is new. False with a reason (no password in it) on failure.
    bool Connect(std::string& error);
    void Disconnect() { FLink.Close(); }
    bool Connected() const { return FLink.IsOpen(); }
    int Socket() const { return FLink.Socket(); }
    bool UsesTls() const { return FLink.UsesTls(); }

    struct TInput {
        bool News = false; // the room changed: Refresh
        bool Lost = false; // the connection dropped: Connect again later
    };
    TInput ReadInput();

    TClassReply OpenRoom(const TRoomSetup& setup);
    // nameGbk: code page 936.
    TClassReply Join(const std::string& code, const std::string& nameGbk);
    TClassReply Say(const std::string& lineGbk);
    TClassReply Control(TClassCommand command, int seat = 0);
    // Asks the server to move a round on whose turn's time is out.
    TClassReply Tick();

    // Reads the history after what is known and the room's state, in one round trip. The
    // seats and their scores follow from the history. False when the connection is lost.
    bool Refresh(std::string& error);

    // The seats as the server keeps them (its own score column), for checking the history's.
    bool ServerSeats(std::vector<TRoomSeat>& seats, std::string& error);

    const TRoomView& View() const { return FView; }
    bool InRoom() const { return !FCode.empty(); }
    bool Teacher() const { return FTeacher; }
    int Seat() const { return FSeat; }
    const std::string& Code() const { return FCode; }

  private:
    TClassReply Call(const char* sql, const std::vector<TPgValue>& params,
                     std::vector<TPgRow>& rows);
    bool Listen(std::string& error);
    bool ReadState(std::string& error);
    bool ReadNews(std::string& error);
    // Keeps the seats in step with a new history entry: joins, scores, leaving.
    void ApplyEntry(const TRoomEntry& entry);

    std::string FConnInfo; // holds the password: never logged or shown
    TPgLink FLink;
    std::string FCode;
    std::string FToken; // the seat's (or teacher's) secret
    bool FTeacher = false;
    int FSeat = 0;
    TRoomView FView;
};
