// One game of 飞花令 without a screen: the rule, the players and whose turn it is, scores,
// round, the sentences said, the hints, the computer's replies and the countdown of a turn.
// Its operations say what happened; a window, a test or a soak turns that into what it
// shows. The store is read, never changed, and must outlive the game; the random source and
// the clock are given at construction.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/answer_check.h"
#include "game/game_options.h"
#include "game/hint.h"
#include "game/player.h"
#include "game/random_index.h"
#include "game/sentence_tests.h"
#include "game/turn_countdown.h"
#include "game/used_sentences.h"
#include "store/poem_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A sentence said in the game and the poem it was found in (the first in store order). The
// poem's text is not copied: TFeihualingGame::PoemOf reads it from the store when wanted.
struct TSaidSentence {
    int Player = -1;
    std::string Sentence;
    int32_t Poem = -1; // the poem's number in the store
    std::string Title;
    std::string Author;
    std::string Dynasty;
    std::string Reference; // 《title》【dynasty】author
    // When the line said is a reading (option 异文): the sentence as the poem has it, which
    // the game counts as said. Empty otherwise.
    std::string ReadingOf;
    // 古法按位: the place the sentence served, and the place asked for after it; 0 otherwise.
    int Place = 0;
    int NextPlace = 0;
    // The game once this sentence was counted: sentences said so far (it included), and
    // each player's score, in the order of Players().
    int32_t Round = 0;
    std::vector<int32_t> Scores;
};

// A player leaving the game: who, why, and whether that ended it (and who was left).
struct TDropOut {
    int Player = -1;
    TEndReason Reason = TEndReason::GaveUp;
    bool GameOver = false;
    int Winner = -1; // the last one left when the game is over, or -1 (nobody left)
    // With teams: the last team with a player in when the game is over, or -1.
    int WinnerTeam = -1;
};

// What one operation did.
struct TTurnResult {
    // False when no game runs: nothing happened.
    bool Played = false;
    // Submit only: the verdict on the line, and the line in the form that was checked
    // (trimmed; simplified where that did better).
    TAnswerVerdict Verdict = TAnswerVerdict::Empty;
    std::string Line;
    // With a NotInStore refusal: a stored sentence close to the line, when one is known.
    std::optional<std::string> Offer;
    // When accepted: the sentence, its poem, and whether the hint had given it away whole
    // (then it scored nothing).
    TSaidSentence Said;
    bool GivenAway = false;
    // The computer's replies that followed, in order.
    std::vector<TSaidSentence> Replies;
    // Players who left in this operation, in order; the last may have ended the game.
    std::vector<TDropOut> DropOuts;

    bool Accepted() const { return Played && Verdict == TAnswerVerdict::Accepted; }
    bool GameOver() const { return !DropOuts.empty() && DropOuts.back().GameOver; }
};

class TFeihualingGame {
  public:
    TFeihualingGame(const TPoemStore& store, TRandomIndex random, TTurnCountdown::TClock clock);

    // The computer's random choice and the countdown's clock from now on.
    void UseRandom(TRandomIndex random) { FRandom = std::move(random); }
    void UseClock(TTurnCountdown::TClock clock);
    // No game runs; the options are in force until the next Start.
    void Reset(const TGameOptions& options);

    // A new game. names: the players at the machine; fewer than two is the single player of
    // the plain game. versusComputer adds the computer as the last player. teams: for each
    // name its team, 0 or 1 (named by options.TeamNames); empty plays without teams, and so
    // do teams that leave fewer than two sides (the computer is a side of its own).
    void Start(const TRule& rule, bool versusComputer, const TGameOptions& options,
               const std::vector<std::string>& names = {}, const std::vector<int>& teams = {});

    // The current player's line, in code page 936; typedUtf8 is the same line as typed,
    // used for its simplified form when traditional input is on (empty: from the line).
    TTurnResult Submit(const std::string& line, std::string_view typedUtf8 = {});
    // The verdict on a line without playing it.
    TAnswerVerdict Check(const std::string& sentence) const;
    // The poem a said sentence was credited to, read from the store (views valid while the
    // store is unchanged).
    TStoredPoem PoemOf(const TSaidSentence& said) const { return FStore.Poem(said.Poem); }
    // The next hint step for the player whose turn it is; nothing when no game runs.
    std::optional<THintStep> Hint();
    // The computer's pick, said and marked used, without scoring; nothing when none is left.
    std::optional<TSaidSentence> PickComputerSentence();
    // The current player gives up and drops out; nothing when no game runs.
    TTurnResult GiveUp();
    // The clock moved: when the current player's time is out, they drop out as by giving up
    // (Played then; otherwise nothing happened).
    TTurnResult Tick();
    // Counts the sentence as said in this game (a line said elsewhere, as in a class round).
    void MarkUsed(const std::string& sentence) { FUsed.Add(sentence); }

    // A dialog held the turn from `at` on: that time does not count. Release carries on.
    void HoldCountdownAt(int64_t at) { FCountdown.PauseAt(at); }
    void ReleaseCountdown() { FCountdown.Resume(); }

    bool Playing() const { return FPlaying; }
    bool VersusComputer() const { return FVersusComputer; }
    const TRule& Rule() const { return FRule; }
    const TGameOptions& Options() const { return FOptions; }
    const std::vector<TPlayer>& Players() const { return FPlayers; }
    // The teams, in turn order; empty when the game has none.
    const std::vector<TTeam>& Teams() const { return FTeams; }
    int32_t TeamScore(int team) const;
    int Turn() const { return FTurn; }
    // More than one person at the machine.
    bool SeveralPlayers() const { return FSeveral; }
    // The plain game's two scores: the first player's and the computer's.
    int32_t UserScore() const;
    int32_t ComputerScore() const;
    // Sentences said so far (the round line shows the next).
    int32_t Round() const { return FRound; }
    const TUsedSentences& Used() const { return FUsed; }
    const THint& Hints() const { return FHint; }
    const TTurnCountdown& Countdown() const { return FCountdown; }

  private:
    // A submitted line in the form that goes to the checks, with its verdict and the poem
    // that holds it when accepted; the simplified form when it was made.
    struct TCheckedLine {
        std::string Line;
        TAnswerVerdict Verdict = TAnswerVerdict::Empty;
        int Poem = -1;
        // A reading of a sentence (option 异文): the sentence it stands for.
        bool Reading = false;
        std::string Sentence;
        std::optional<std::string> Simplified;
        void Take(const TFoundLine& found) {
            Poem = found.Poem;
            Reading = found.Reading;
            Sentence = found.Reading ? std::string(found.Sentence) : std::string();
        }
    };
    TCheckedLine CheckLine(const std::string& line, std::string_view typedUtf8) const;
    // The stored sentence one edit from a line not found (纠错提示), when one fits and was
    // not said.
    std::optional<std::string> NearLine(const TCheckedLine& checked) const;
    TAnswerVerdict Check(const std::string& sentence, TFoundLine* found) const;
    TSaidSentence Credit(int player, const std::string& sentence, int32_t poem) const;
    // Moves the turn on to the next player still in; the computer plays its turns here.
    void NextTurn(TTurnResult& result);
    void DropOut(int player, TEndReason reason, TTurnResult& result);
    // The current player leaves (gave up or ran out of time); the turn moves on.
    TTurnResult DropCurrent(TEndReason reason);
    int PlayersIn() const;
    int NextIn(int from) const;
    bool TeamIn(int team) const;
    int TeamsIn() const;
    int NextTeamPlayer(int from) const;
    void SetUpTeams(const std::vector<int>& teams, const TGameOptions& options);
    // One accepted line more: the round, and under 古法按位 the place asked for next.
    void CountLine(TSaidSentence& said);
    // The computer's pool for the rule as it stands.
    size_t PoolSlot() const;

    const TPoemStore& FStore;
    TRandomIndex FRandom;
    TTurnCountdown FCountdown;

    TRule FRule;
    bool FVersusComputer = false;
    TGameOptions FOptions;
    std::vector<TPlayer> FPlayers;
    std::vector<TTeam> FTeams;
    bool FSeveral = false;
    int FTurn = 0;
    int32_t FRound = 0;
    bool FPlaying = false;
    TUsedSentences FUsed;
    THint FHint;
};
