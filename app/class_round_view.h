// 全班对诗 on the main screen: follows the room through the client (its socket watched by
// the event loop), writes the history with names, whose turn it is, the countdown and the
// scores into the window's controls, sends the player's checked lines, and keeps a small
// room window beside the main one (the code, every score and, for the teacher, the round's
// commands). A lost connection is said on the message line; what was shown stays, and the
// client rejoins with the same seat when the server is back.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/message_box.h"
#include "app/screen_controls.h"
#include "classround/class_client.h"
#include "game/answer_check.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSocketNotifier;
class QWidget;

struct TClassWindowLink {
    const TScreenControls* Screen = nullptr;
    // The window's game with the room's rule, nothing said: started when the room is known.
    std::function<void(const TRule&)> StartLocal;
    std::function<void(const std::string&)> MarkUsed;
    std::function<TAnswerVerdict(const std::string&)> Check;
    // The poem source the window has loaded (0 to 4).
    std::function<int()> Source;
    // The room window was closed: the window lets the round go.
    std::function<void()> Leave;
    // Where the view's message boxes go.
    TMessageBoxSink Messages;
};

class TClassRoundView : public QObject {
    Q_OBJECT

  public:
    TClassRoundView(std::unique_ptr<TClassClient> client, TClassWindowLink link);
    ~TClassRoundView() override;

    // The player's line (code page 936): checked by the game, then sent. True when the
    // server stored it (the input may be cleared); otherwise the message line says why.
    bool Submit(const std::string& line);
    // Starts the window's game again with the room's rule and every line said marked.
    void Resync();

    const TClassClient& Client() const { return *FClient; }
    QWidget* RoomWindow() const { return FRoomWindow.get(); }
    bool ConnectionLost() const { return FLost; }

  private:
    void Watch();
    void Readable();
    void Refresh();
    void Lost();
    void Reconnect();
    void ClockTick();
    void Show();
    void ShowCountdown();
    void BuildRoomWindow();
    void Command(TClassCommand command);
    void Say(const std::string& message);

    std::unique_ptr<TClassClient> FClient;
    TClassWindowLink FLink;
    std::unique_ptr<QSocketNotifier> FNotifier;
    QTimer FReconnectTimer;
    QTimer FClockTimer;
    QElapsedTimer FTurnClock; // since the turn's time left was read
    int FTurnNumber = -1;     // the history entry at which it was read
    QElapsedTimer FSinceTick; // since this client last asked the server to move on
    size_t FShown = 0;        // history entries already in the window's history box
    bool FLost = false;
    int FRuleSetFor = -1; // the local game's rule was set when this many entries were known

    std::unique_ptr<QWidget> FRoomWindow;
    QLabel* FRoomState = nullptr;
    QPlainTextEdit* FScores = nullptr;
};
