// The main window: shows the games of a session (game/game_session.h) on the screen it
// builds, owns the poem store they play on, and runs the setup dialogs that fill the
// session's choices. The methods of each area are defined in app/ files named for what they
// show.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/app_environment.h"
#include "app/message_box.h"
#include "app/screen_controls.h"
#include "app/settings_notice.h"
#include "game/game_session.h"
#include "store/poem_array.h"
#include "store/poem_index.h"
#include "store/poem_store.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TClassRoundView;
class TTurnTimer;
struct TTurnResult;
struct TLoadRequest;
struct TLoadResult;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TfrmMain : public QWidget, private TScreenControls {
    Q_OBJECT

  public:
    // The environment (program folder, clock, random source, where boxes go) is the window's
    // for its whole life.
    explicit TfrmMain(TAppEnvironment environment, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Window events (app/uMain.cpp, app/paint.cpp).
    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void FormDestroy(QObject* Sender);
    void FormPaint(QObject* Sender);
    void FormKeyDown(QObject* Sender, quint16& Key, Qt::KeyboardModifiers Shift);

    // Set when start-up asked the application to end (a setup dialog was cancelled).
    bool TerminateRequested() const { return FTerminateRequested; }

    const TAppEnvironment& Environment() const { return FEnvironment; }
    // What the window shows and plays, for tests and helpers that read it.
    const TScreenControls& Screen() const { return *this; }
    const TFeihualingGame& Game() const { return FSession.Game(); }
    const TGameSession& Session() const { return FSession; }
    // The poem store the game plays on; it changes only by Assign and Clear.
    TPoemStore& Store() { return FPoemStore; }
    const TPoemStore& Store() const { return FPoemStore; }
    // The choices for the next game (the dialogs write them; StartGame takes them).
    TGameSetup& Setup() { return FSession.Setup(); }
    const TGameSetup& Setup() const { return FSession.Setup(); }
    QImage* Background() const { return FBackground.get(); }
    void SetBackground(std::unique_ptr<QImage> image) { FBackground = std::move(image); }
    bool PoemPanelVisible() const { return FPoemPanelVisible; }
    // True while a load runs; user input to the window is held off meanwhile.
    bool Loading() const { return FLoading; }
    // The countdown's timer; made when a game first times its turns.
    TTurnTimer* TurnTimer() const { return FTurnTimer; }
    // The computer's random choice and the countdown's clock (milliseconds) from now on.
    void UseRandom(TRandomIndex random) { FSession.UseRandom(std::move(random)); }
    void UseClock(TTurnCountdown::TClock clock) { FSession.UseClock(std::move(clock)); }

    // Main screen (app/screen.cpp).
    void BuildScreen();
    void BuildTitleArea();
    void BuildStatusPanel();
    void BuildRuleAndRoundLabels();
    void BuildHistoryPanel();
    void BuildInputArea();
    void BuildCommandBar();
    void KeywordButtonClick(QObject* Sender);
    // The hint button and the options caption (app/help_controls.cpp).
    void BuildHelpControls();
    void ThemeButtonClick(QObject* Sender);

    // Poem panel (app/poem_panel.cpp).
    void BuildPoemPanel();
    void ShowPoem(const std::string& Content, const std::string& Title, const std::string& Author,
                  const std::string& Dynasty);
    void SetPoemPanelVisible(bool Value);
    void TogglePoemPanel();
    void PoemToggleClick(QObject* Sender);
    // Sets apart, in the poem shown, the characters that made the sentence fit (an option).
    void MarkShownSentence(const std::string& Sentence);

    // Loading (app/load_poems.cpp; the load itself is store/load, run off this thread).
    void LoadPoems();
    // Called on the loading thread after every row with the poems stored so far, for tests
    // that act at a given row while the load runs.
    void ObserveLoadRows(std::function<void(int32_t stored)> observer) {
        FLoadRowObserver = std::move(observer);
    }

    // Turns: the session plays, these show it (app/turn_view.cpp, app/game_start.cpp).
    void SubmitAnswer();
    void InputEditKeyDown(QObject* Sender, quint16& Key, Qt::KeyboardModifiers Shift);
    void AddHistoryEntry(const std::string& Speaker, const std::string& Sentence,
                         const std::string& Reference);
    void StartGame();
    void GiveUp();
    // The hint button: the next hint step on the message line.
    void ShowHint();
    void RestartGame();
    void SwitchSource();

    // Setup dialogs (app/*_dialog.cpp).
    bool ChooseSource();
    bool ChooseMode();
    void AskKeyword();
    void AskTheme();
    // The options dialog (F2, the "选项" caption); true when confirmed. Saves the options.
    bool EditOptions();
    // 全班对诗 (app/class_round_dialog.cpp): opens or joins a room on the class server; the
    // window then shows the room until its room window is closed.
    void OpenClassRound();
    TClassRoundView* ClassRound() const { return FClassRound.get(); }

    // The window's own names for the game's rule tests, used set, answer check and reply:
    // each asks the session (the game in play, not the setup's next choice).
    bool ContainsKeyword(const std::string& Sentence) const;
    bool MatchesTheme(const std::string& Sentence) const;
    bool IsSentenceUsed(const std::string& Sentence) const;
    void MarkSentenceUsed(const std::string& Sentence);
    bool CheckAnswer(const std::string& Sentence);
    bool PickComputerSentence(std::string& ReplySentence, std::string& ReplyTitle,
                              std::string& ReplyAuthor);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Every box of the window goes to the environment's sink.
    void ShowMessageBox(const std::string& Text, const std::string& Caption, TMsgIcon Icon) const;
    // The progress display changed: the environment hears of it.
    void ReportLoadProgress(int position, const std::string& captionAnsi) const;

    // The turn's texts and controls (app/turn_view.cpp).
    void ShowTurnResult(const TTurnResult& result);
    void EndGame(const std::string& message);
    void FocusInput();
    // The rule the sentence being marked was said under (its place, under 古法按位).
    TRule MarkRule() const;
    // The countdown on the round line (app/turn_countdown_view.cpp).
    void StartTurnTimer();
    void StopTurnTimer();
    void TurnTick();
    void ShowSecondsLeft();
    void RemoveCountdownSuffix();

    TLoadResult RunLoad(const TLoadRequest& request, bool remote);
    void LeaveClassRound();

    void WatchKeysOf(QObject* object);
    void RunAfterKey(std::function<void()> command);

    TAppEnvironment FEnvironment;
    bool FTerminateRequested = false;
    bool FKeyCommandPending = false;
    bool FDestroyed = false;

    // The poem store: poems, count and index change together, through FPoemStore only
    // (Assign, Clear). The other three read it under the names the rules use.
    TPoemStore FPoemStore;
    const TPoemArray& FPoems = FPoemStore.Poems();
    const int32_t& FPoemCount = FPoemStore.Count();
    const TPoemIndex& FPoemIndex = FPoemStore.Index();
    // The games shown and the choices for the next; they read FPoemStore.
    TGameSession FSession;

    std::unique_ptr<QImage> FBackground;
    bool FPoemPanelVisible = false;
    bool FLoading = false;
    bool FCloseDeferred = false; // a close asked for during a load, carried out after it
    std::chrono::steady_clock::time_point FLastProgressFrame; // the progress display's last repaint
    std::function<void(int32_t)> FLoadRowObserver;
    // The countdown of the player's turn; made, owned by the window, when turns are timed.
    TTurnTimer* FTurnTimer = nullptr;
    QString FCountdownSuffix; // what was put after the round text, to take it off again
    int FMarkPlace = 0;       // the place the sentence being marked served; 0: the rule's
    // Unreadable settings files already reported in this window's run.
    TSettingsNotices FSettingsNotices;
    // The class round shown instead of a game of this machine's; null when none.
    std::unique_ptr<TClassRoundView> FClassRound;
};
