// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/feihualing_game.h"

#include "game/computer_level.h"
#include "game/game_texts.h"
#include "game/near_miss.h"
#include "game/reply_pool.h"
#include "game/traditional_input.h"
#include "store/lookups.h"
#include "store/text_cp936.h"

#include <algorithm>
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
    FTeams.clear();
    FSeveral = false;
    FTurn = 0;
    FRound = 0;
    FPlaying = false;
    FHint.Reset();
    FUsed.Clear();
    FCountdown.Stop();
}

void TFeihualingGame::Start(const TRule& rule, bool versusComputer, const TGameOptions& options,
                            const std::vector<std::string>& names, const std::vector<int>& teams) {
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
        FPlayers.push_back(TPlayer{});
    }
    if (versusComputer) {
        FPlayers.push_back(TPlayer{{}, true});
    }
    FTurn = 0;
    FRound = 0;
    FPlaying = true;
    FHint.Reset();
    FUsed.Clear();
    FTeams.clear();
    if (FSeveral && !teams.empty()) {
        SetUpTeams(teams, options);
    }
    FRule.Place = 1;
    // The computer's candidates are gathered now, so that no turn pays for it; under
    // 古法按位 those of every place.
    if (versusComputer) {
        const bool byPlace = FRule.KeywordMode && FRule.Kind == TPlayKind::Place;
        const int slots = byPlace ? kPlaceCount : 1;
        const std::vector<uint8_t> known = KnownPoems(FStore, options.ComputerLevel);
        for (int slot = 0; slot < slots; ++slot) {
            TRule atPlace = FRule;
            atPlace.Place = slot + 1;
            TReplyPool& pool = FUsed.ReplyPool(static_cast<size_t>(slot));
            pool.SetKnownPoems(known);
            pool.Prepare(FStore.Index(), atPlace, FUsed);
        }
    }
    FCountdown.Start(FOptions.TurnTimeLimitSeconds);
}

void TFeihualingGame::SetUpTeams(const std::vector<int>& teams, const TGameOptions& options) {
    std::vector<TTeam> sides(2);
    for (size_t t = 0; t < sides.size(); ++t) {
        sides[t].Name = options.TeamNames[t];
        sides[t].Side = static_cast<int>(t);
    }
    const int people = static_cast<int>(FPlayers.size()) - (FVersusComputer ? 1 : 0);
    for (int i = 0; i < people; ++i) {
        const int team =
            static_cast<size_t>(i) < teams.size() && teams[static_cast<size_t>(i)] == 1 ? 1 : 0;
        sides[static_cast<size_t>(team)].Members.push_back(i);
    }
    std::erase_if(sides, [](const TTeam& side) { return side.Members.empty(); });
    if (FVersusComputer) {
        sides.push_back(TTeam{{}, {people}});
    }
    // One side alone is no contest: the players take turns as without teams.
    if (sides.size() < 2) {
        return;
    }
    FTeams = std::move(sides);
    for (int t = 0; t < static_cast<int>(FTeams.size()); ++t) {
        for (int member : FTeams[static_cast<size_t>(t)].Members) {
            FPlayers[static_cast<size_t>(member)].Team = t;
        }
    }
    FTurn = FTeams.front().Members.front();
    FTeams.front().Last = FTurn;
}

int32_t TFeihualingGame::TeamScore(int team) const {
    int32_t score = 0;
    for (int member : FTeams[static_cast<size_t>(team)].Members) {
        score += FPlayers[static_cast<size_t>(member)].Score;
    }
    return score;
}

bool TFeihualingGame::TeamIn(int team) const {
    for (int member : FTeams[static_cast<size_t>(team)].Members) {
        if (!FPlayers[static_cast<size_t>(member)].Out) {
            return true;
        }
    }
    return false;
}

int TFeihualingGame::TeamsIn() const {
    int in = 0;
    for (int t = 0; t < static_cast<int>(FTeams.size()); ++t) {
        in += TeamIn(t) ? 1 : 0;
    }
    return in;
}

int TFeihualingGame::NextTeamPlayer(int from) const {
    // The next side with a player in, and in it the member after the one who played last.
    const int count = static_cast<int>(FTeams.size());
    const int own = FPlayers[static_cast<size_t>(from)].Team;
    for (int step = 1; step <= count; ++step) {
        const TTeam& team = FTeams[static_cast<size_t>((own + step) % count)];
        const auto n = static_cast<int>(team.Members.size());
        int at = 0;
        for (int k = 0; k < n; ++k) {
            if (team.Members[static_cast<size_t>(k)] == team.Last) {
                at = k + 1;
            }
        }
        for (int k = 0; k < n; ++k) {
            const int member = team.Members[static_cast<size_t>((at + k) % n)];
            if (!FPlayers[static_cast<size_t>(member)].Out) {
                return member;
            }
        }
    }
    return from;
}

size_t TFeihualingGame::PoolSlot() const {
    return FRule.KeywordMode && FRule.Kind == TPlayKind::Place
               ? static_cast<size_t>(FRule.Place - 1)
               : 0;
}

void TFeihualingGame::CountLine(TSaidSentence& said) {
    ++FRound;
    said.Round = FRound;
    said.Scores.reserve(FPlayers.size());
    for (const TPlayer& player : FPlayers) {
        said.Scores.push_back(player.Score);
    }
    if (FRule.KeywordMode && FRule.Kind == TPlayKind::Place) {
        said.Place = FRule.Place;
        FRule.Place = PlaceAfter(FRound);
        said.NextPlace = FRule.Place;
    }
}

TAnswerVerdict TFeihualingGame::Check(const std::string& sentence) const {
    return Check(sentence, nullptr);
}

TAnswerVerdict TFeihualingGame::Check(const std::string& sentence, TFoundLine* found) const {
    return CheckAnswerRules(sentence, FRule, &FUsed, FStore.Poems(), FStore.Count(),
                            &FStore.Index(), FOptions.Readings, found);
}

TFeihualingGame::TCheckedLine TFeihualingGame::CheckLine(const std::string& line,
                                                         std::string_view typedUtf8) const {
    TCheckedLine checked;
    checked.Line = TrimBytes(line);
    TFoundLine found;
    checked.Verdict = Check(checked.Line, &found);
    checked.Take(found);
    // A line accepted as typed stays as typed whatever its simplified form: the conversion,
    // the costly part of a turn, is made only for a line refused as typed.
    if (!FOptions.TraditionalInput || checked.Verdict == TAnswerVerdict::Accepted) {
        return checked;
    }
    checked.Simplified =
        TrimBytes(typedUtf8.empty() ? SimplifiedAnsi(line) : Utf8ToAnsi(SimplifiedUtf8(typedUtf8)));
    TFoundLine simplifiedFound;
    std::optional<TAnswerVerdict> simplifiedVerdict;
    const std::string& form =
        PreferredAnswerForm(checked.Line, *checked.Simplified, [&](const std::string& candidate) {
            if (candidate == checked.Line) {
                return checked.Verdict;
            }
            simplifiedVerdict = Check(candidate, &simplifiedFound);
            return *simplifiedVerdict;
        });
    if (form != checked.Line && simplifiedVerdict) {
        checked.Line = form;
        checked.Verdict = *simplifiedVerdict;
        checked.Take(simplifiedFound);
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
    // The history keeps the line as said; a reading is said, and given away, as its sentence.
    const std::string stored = checked.Reading ? checked.Sentence : result.Line;
    // A sentence the hint gave away whole is said, but earns nothing.
    result.GivenAway = FHint.GivenAway(stored);
    FUsed.Add(stored);
    result.Said = Credit(FTurn, result.Line, checked.Poem);
    if (checked.Reading) {
        result.Said.ReadingOf = stored;
    }
    if (!result.GivenAway) {
        ++FPlayers[FTurn].Score;
    }
    CountLine(result.Said);
    NextTurn(result);
    return result;
}

std::optional<TSaidSentence> TFeihualingGame::PickComputerSentence() {
    const auto id = FUsed.ReplyPool(PoolSlot()).Pick(FStore.Index(), FRule, FUsed, FRandom);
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
        if (!FTeams.empty()) {
            FTeams[static_cast<size_t>(FPlayers[FTurn].Team)].Last = FTurn;
        }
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
        CountLine(*reply);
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
    if (!FTeams.empty()) {
        return NextTeamPlayer(from);
    }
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
    // With teams the game goes on while two sides are in; the last side left wins.
    if (!FTeams.empty()) {
        if (TeamsIn() <= 1) {
            drop.GameOver = true;
            for (int t = 0; t < static_cast<int>(FTeams.size()); ++t) {
                drop.WinnerTeam = TeamIn(t) ? t : drop.WinnerTeam;
            }
            FPlaying = false;
            FCountdown.Stop();
        }
        result.DropOuts.push_back(drop);
        return;
    }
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

std::optional<THintStep> TFeihualingGame::Hint() {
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
