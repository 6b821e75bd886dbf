// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/feihualing_game.h"

#include "game/computer_level.h"
#include "game/game_texts.h"
#include "game/near_miss.h"
#include "game/reply_pool.h"
#include "game/traditional_input.h"
#include "store/lookups.h"
#include "store/text_cp936.h"

#include <utility>

TFeihualingGame::TFeihualingGame(const TPoemStore& store, TRandomIndex random,
                                 TTurnCountdown::TClock clock)
    : FStore(store), FRandom(std::move(random)), FCountdown(std::move(clock)) {}

void TFeihualingGame::UseClock(TTurnCountdown::TClock clock) {
    FCountdown = TTurnCountdown(std::move(clock));
}

void TFeihualingGame::Reset(const TGameOptions& options) {
    FOptions = options;
    FPlayers.clear();
    FSeveral = false;
    FTurn = 0;
    FRound = 0;
    FPlaying = false;
    FHint.Reset();
    FUsed.Clear();
    FCountdown.Stop();
}

void TFeihualingGame::Start(const TRule& rule, bool versusComputer, const TGameOptions& options,
                            const std::vector<std::string>& names) {
    FRule = rule;
    FVersusComputer = versusComputer;
    FOptions = options;
    FPlayers.clear();
    FSeveral = names.size() >= 2;
    if (FSeveral) {
        for (const std::string& name : names) {
            FPlayers.push_back(TPlayer{name});
        }
    } else {
        FPlayers.push_back(TPlayer{UserSpeaker()});
    }
    if (versusComputer) {
        FPlayers.push_back(TPlayer{ComputerSpeaker(), true});
    }
    FTurn = 0;
    FRound = 0;
    FPlaying = true;
    FHint.Reset();
    FUsed.Clear();
    // The computer's candidates are gathered now, so that no turn pays for it.
    if (versusComputer) {
        FUsed.ReplyPool().SetKnownPoems(KnownPoems(FStore, options.ComputerLevel));
        FUsed.ReplyPool().Prepare(FStore.Index(), FRule, FUsed);
    }
    FCountdown.Start(FOptions.TurnTimeLimitSeconds);
}

TAnswerVerdict TFeihualingGame::Check(const std::string& sentence) const {
    return Check(sentence, nullptr);
}

TAnswerVerdict TFeihualingGame::Check(const std::string& sentence, int* foundPoem) const {
    return CheckAnswerRules(sentence, FRule, &FUsed, FStore.Poems(), FStore.Count(),
                            &FStore.Index(), foundPoem);
}

TFeihualingGame::TCheckedLine TFeihualingGame::CheckLine(const std::string& line,
                                                         std::string_view typedUtf8) const {
    TCheckedLine checked;
    checked.Line = TrimBytes(line);
    checked.Verdict = Check(checked.Line, &checked.Poem);
    // A line accepted as typed stays as typed whatever its simplified form: the conversion,
    // the costly part of a turn, is made only for a line refused as typed.
    if (!FOptions.TraditionalInput || checked.Verdict == TAnswerVerdict::Accepted) {
        return checked;
    }
    checked.Simplified =
        TrimBytes(typedUtf8.empty() ? SimplifiedAnsi(line) : Utf8ToAnsi(SimplifiedUtf8(typedUtf8)));
    int simplifiedPoem = -1;
    std::optional<TAnswerVerdict> simplifiedVerdict;
    const std::string& form =
        PreferredAnswerForm(checked.Line, *checked.Simplified, [&](const std::string& candidate) {
            if (candidate == checked.Line) {
                return checked.Verdict;
            }
            simplifiedVerdict = Check(candidate, &simplifiedPoem);
            return *simplifiedVerdict;
        });
    if (form != checked.Line && simplifiedVerdict) {
        checked.Line = form;
        checked.Verdict = *simplifiedVerdict;
        checked.Poem = simplifiedPoem;
    }
    return checked;
}

TSaidSentence TFeihualingGame::Credit(int player, const std::string& sentence, int32_t poem) const {
    const TStoredPoem stored = FStore.Poem(poem);
    TSaidSentence said;
    said.Player = player;
    said.Sentence = sentence;
    said.Poem = poem;
    said.Title = stored.Title;
    said.Author = stored.Author;
    said.Dynasty = stored.Dynasty;
    said.Reference = ReferenceOf(stored);
    return said;
}

std::optional<std::string> TFeihualingGame::NearLine(const TCheckedLine& checked) const {
    // With traditional input the simplified form is searched too: the check keeps the form
    // as typed when neither is in the store.
    std::vector<std::string> forms{checked.Line};
    if (FOptions.TraditionalInput && checked.Simplified) {
        forms.push_back(*checked.Simplified);
    }
    const std::optional<TNearMiss> best =
        BestNearMiss(FStore.Poems(), FStore.Index(), FRule, &FUsed, forms);
    if (!best) {
        return std::nullopt;
    }
    return best->Sentence;
}

TTurnResult TFeihualingGame::Submit(const std::string& line, std::string_view typedUtf8) {
    TTurnResult result;
    if (!FPlaying) {
        return result;
    }
    result.Played = true;
    const TCheckedLine checked = CheckLine(line, typedUtf8);
    result.Line = checked.Line;
    result.Verdict = checked.Verdict;
    if (result.Verdict == TAnswerVerdict::NotInStore && FOptions.SuggestCorrection) {
        result.Offer = NearLine(checked);
    }
    if (result.Verdict != TAnswerVerdict::Accepted) {
        return result;
    }
    // A sentence the hint gave away whole is said, but earns nothing.
    result.GivenAway = FHint.GivenAway(result.Line);
    FUsed.Add(result.Line);
    result.Said = Credit(FTurn, result.Line, checked.Poem);
    if (!result.GivenAway) {
        ++FPlayers[FTurn].Score;
    }
    ++FRound;
    NextTurn(result);
    return result;
}

std::optional<TSaidSentence> TFeihualingGame::PickComputerSentence() {
    const auto id = FUsed.ReplyPool().Pick(FStore.Index(), FRule, FUsed, FRandom);
    if (!id) {
        return std::nullopt;
    }
    TSaidSentence said =
        Credit(-1, std::string(FStore.Index().SentenceText(*id)), FStore.Index().PoemOf(*id));
    FUsed.Add(said.Sentence);
    return said;
}

void TFeihualingGame::NextTurn(TTurnResult& result) {
    FHint.EndTurn();
    while (FPlaying) {
        FTurn = NextIn(FTurn);
        if (!FPlayers[FTurn].Computer) {
            FCountdown.Start(FOptions.TurnTimeLimitSeconds);
            return;
        }
        std::optional<TSaidSentence> reply = PickComputerSentence();
        if (!reply) {
            DropOut(FTurn, TEndReason::ComputerOut, result);
            continue;
        }
        reply->Player = FTurn;
        ++FPlayers[FTurn].Score;
        ++FRound;
        result.Replies.push_back(std::move(*reply));
    }
}

int TFeihualingGame::PlayersIn() const {
    int in = 0;
    for (const TPlayer& player : FPlayers) {
        in += player.Out ? 0 : 1;
    }
    return in;
}

int TFeihualingGame::NextIn(int from) const {
    const int n = static_cast<int>(FPlayers.size());
    for (int step = 1; step <= n; ++step) {
        const int i = (from + step) % n;
        if (!FPlayers[i].Out) {
            return i;
        }
    }
    return from;
}

void TFeihualingGame::DropOut(int player, TEndReason reason, TTurnResult& result) {
    FPlayers[player].Out = true;
    TDropOut drop{player, reason};
    // The game goes on while two are in; the last one left wins.
    if (PlayersIn() <= 1) {
        drop.GameOver = true;
        for (int i = 0; i < static_cast<int>(FPlayers.size()); ++i) {
            if (!FPlayers[i].Out) {
                drop.Winner = i;
            }
        }
        FPlaying = false;
        FCountdown.Stop();
    }
    result.DropOuts.push_back(drop);
}

TTurnResult TFeihualingGame::DropCurrent(TEndReason reason) {
    TTurnResult result;
    result.Played = true;
    FCountdown.Stop();
    DropOut(FTurn, reason, result);
    NextTurn(result);
    return result;
}

TTurnResult TFeihualingGame::GiveUp() {
    return FPlaying ? DropCurrent(TEndReason::GaveUp) : TTurnResult{};
}

TTurnResult TFeihualingGame::Tick() {
    return FPlaying && FCountdown.Expired() ? DropCurrent(TEndReason::TimeUp) : TTurnResult{};
}

std::optional<std::string> TFeihualingGame::Hint() {
    if (!FPlaying) {
        return std::nullopt;
    }
    return FHint.Next(FStore, FRule, FUsed);
}

int32_t TFeihualingGame::UserScore() const {
    return FPlayers.empty() ? 0 : FPlayers.front().Score;
}

int32_t TFeihualingGame::ComputerScore() const {
    return FVersusComputer && !FPlayers.empty() ? FPlayers.back().Score : 0;
}
