// A run of games at one machine, without a screen: what the player chose for the next game,
// when a game starts (after a dialog, a restart or a new source), the form of a keyword as
// typed, the countdown held while a dialog is open, and the game itself. Every step answers
// with data (verdicts, hint steps, rounds and scores); a window or a test decides what that
// looks like.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/feihualing_game.h"
#include "game/game_setup.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a session reads from outside the game: the countdown's clock and the computer's random
// choice.
struct TSessionDeps {
    TTurnCountdown::TClock Clock;
    TRandomIndex Random;
};

// The keyword dialog's answer as the session took it.
enum class TKeywordChoice {
    Accepted,       // the keyword rule holds it now
    Empty,          // nothing typed (spaces only)
    NotTwoDistinct, // 双字 wants two different characters
};

// The setup dialog a restart asks before a game can start.
enum class TRuleQuestion { None, Keyword, Theme };

class TGameSession {
  public:
    TGameSession(const TPoemStore& store, TSessionDeps deps);

    // The choices for the next game; the dialogs write them, Start takes them.
    TGameSetup& Setup() { return FSetup; }
    const TGameSetup& Setup() const { return FSetup; }
    const TFeihualingGame& Game() const { return FGame; }

    void UseRandom(TRandomIndex random) { FGame.UseRandom(std::move(random)); }
    void UseClock(TTurnCountdown::TClock clock);

    // The setup a run begins with: source 0, the plain mode, no keyword or theme under the
    // keyword rule, the given options; no game runs.
    void Begin(const TGameOptions& options);
    // No game runs any more (the run ends).
    void Finish() { FGame.Reset(FSetup.FOptions); }

    // The keyword as typed (UTF-8), in the form the next game plays: trimmed, and with
    // traditional input on, simplified where the typed character occurs in no sentence of
    // the poems (風 gives 风; 乾, found in 乾坤, stays). 双字 takes each character on its own.
    std::string KeywordForm(std::string_view typedUtf8) const;
    // The keyword dialog confirmed with this text: the keyword rule with it, when it fits the
    // play kind; otherwise the setup stays as it was.
    TKeywordChoice ChooseKeyword(std::string_view typedUtf8);
    // The theme dialog confirmed with this item (code page 936): the theme rule with it.
    void ChooseTheme(const std::string& theme);

    // The setup's rule can start a game: a keyword the play kind takes, or a theme.
    bool KeywordReady() const;
    bool ThemeReady() const;
    bool RuleReady() const { return KeywordReady() || ThemeReady(); }
    // Before a restart: the dialog to ask for a rule the setup lacks.
    TRuleQuestion RestartQuestion() const;
    // After a new source: a keyword kept from another 玩法 is asked again before a game.
    bool KeywordToAskAgain() const;

    // A new game with the setup's rule, mode, options and players.
    void Start();
    // A new game under a rule given from outside (a class round), alone at this machine and
    // untimed: the room keeps the time.
    void StartRoomGame(const TRule& rule);
    // A line said outside this machine's turns (a class round) counts as said.
    void CountSaid(const std::string& line) { FGame.MarkUsed(line); }

    // The game's steps; see TFeihualingGame.
    TTurnResult Submit(const std::string& line, std::string_view typedUtf8 = {});
    TTurnResult GiveUp();
    std::optional<THintStep> Hint();
    TAnswerVerdict Check(const std::string& line) const { return FGame.Check(line); }
    // The rule tests and the used set of the game in play (not the setup's next choice).
    bool ContainsKeyword(const std::string& sentence) const;
    bool MatchesTheme(const std::string& sentence) const;
    bool IsSaid(const std::string& sentence) const { return FGame.Used().Contains(sentence); }
    std::optional<TSaidSentence> PickComputerSentence() { return FGame.PickComputerSentence(); }
    // The clock moved with no dialog open: the turn may run out.
    TTurnResult Tick();

    // A dialog is open, as first seen now: the time since the turn was last seen with none
    // open does not count. Seen again while it stays open, nothing more happens.
    void DialogOpened();
    // No dialog is open (any more): the countdown runs again.
    void DialogClosed();
    // The countdown stands still from now on (the poems are being loaded); true when a turn
    // was being timed. ReleaseCountdown lets it run again.
    bool HoldCountdown();
    void ReleaseCountdown();

  private:
    void SeenRunning() { FLastSeen = FGame.Countdown().Now(); }

    const TPoemStore& FStore;
    TGameSetup FSetup;
    TFeihualingGame FGame;
    int64_t FLastSeen = 0; // when the turn was last seen with no dialog open
};
