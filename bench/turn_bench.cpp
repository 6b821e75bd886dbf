// The cost of one turn against the computer, by store, rule and how far the game is: the
// game's Submit (the user's sentence validated, its poem credited, the computer's reply),
// and the same turn by the reference scans (bench/reference_scans.h) in parts on the same
// game state; both must agree, or the benchmark fails.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/turn_bench.h"
#include "bench/bench_stores.h"
#include "bench/reference_scans.h"
#include "bench/timings.h"
#include "game/answer_check.h"
#include "game/feihualing_game.h"
#include "game/random_index.h"
#include "game/reply_pool.h"
#include "game/used_sentences.h"
#include "store/lookups.h"
#include "store/text_cp936.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

struct TRuleCase {
    const char* Label; // UTF-8
    bool KeywordMode;
    const char* TextUtf8;
    TPlayKind Kind = TPlayKind::Plain;
};

const TRuleCase kRules[] = {
    {"月", true, "月"},
    {"春", true, "春"},
    {"风", true, "风"},
    {"人", true, "人"},
    {"主题 山水", false, "山水（山水、景色）"},
    {"按位 花", true, "花", TPlayKind::Place},
    {"按位 人", true, "人", TPlayKind::Place},
    {"双字 花月", true, "花月", TPlayKind::TwoKeywords},
    {"双字 人不", true, "人不", TPlayKind::TwoKeywords},
};

TRule MakeRule(const TRuleCase& c) {
    return c.KeywordMode ? ::MakeRule(true, Utf8ToAnsi(c.TextUtf8), "", c.Kind)
                         : ::MakeRule(false, "", Utf8ToAnsi(c.TextUtf8), c.Kind);
}

// The user's sentences are drawn from those with the keyword anywhere; under 古法按位 the
// turn then takes the first that fits the place asked for.
TRule ChoiceRule(const TRuleCase& c) {
    TRule rule = MakeRule(c);
    if (rule.Kind == TPlayKind::Place) {
        rule.Kind = TPlayKind::Plain;
    }
    return rule;
}

// One turn's results, to compare the two sides.
struct TTurnAnswers {
    TAnswerVerdict Verdict = TAnswerVerdict::Empty;
    std::string Reference, Content, Title, Author, Dynasty;
    bool Replied = false;
    size_t Candidates = 0;
    std::string Reply;
};

struct TTurnTimes {
    double Validation = 0, Lookups = 0, Reply = 0;
    double Turn = 0; // the game's turn as one call; the parts above are the reference's
    double Total() const { return Turn > 0 ? Turn : Validation + Lookups + Reply; }
};

// The game's way: the model's Submit, timed whole (the line's simplified form, validation,
// the poem credited, the computer's reply). Validation is timed apart on the same state,
// before the turn, to show its share.
TTurnAnswers GameTurn(TFeihualingGame& game, const std::string& sentence, TTurnTimes& t) {
    TTurnAnswers a;
    TStopwatch v;
    benchmark::DoNotOptimize(game.Check(sentence));
    t.Validation = v.Seconds();
    TStopwatch whole;
    const TTurnResult result = game.Submit(sentence);
    benchmark::ClobberMemory();
    t.Turn = whole.Seconds();
    a.Verdict = result.Verdict;
    if (!result.Accepted()) {
        return a;
    }
    a.Reference = result.Said.Reference;
    a.Content = game.PoemOf(result.Said).Content;
    a.Title = result.Said.Title;
    a.Author = result.Said.Author;
    a.Dynasty = result.Said.Dynasty;
    a.Replied = !result.Replies.empty();
    if (a.Replied) {
        a.Reply = result.Replies.front().Sentence;
    }
    // The pool the reply was drawn from (under 古法按位, that of the reply's place, or of
    // the place the computer found nothing for).
    const int place = a.Replied                              ? result.Replies.front().Place
                      : game.Rule().Kind == TPlayKind::Place ? game.Rule().Place
                                                             : 0;
    a.Candidates =
        game.Used().ReplyPool(place > 0 ? static_cast<size_t>(place - 1) : 0).Remaining();
    return a;
}

// The plain way, on a copy of the said sentences.
TTurnAnswers ReferenceTurn(const TBenchStore& s, const TRule& rule, TReferenceUsed& used,
                           const std::string& sentence, TTurnTimes& t) {
    TTurnAnswers a;
    TStopwatch v;
    a.Verdict = ScanCheckAnswer(sentence, rule, used, s.Poems, s.Count);
    benchmark::DoNotOptimize(a.Verdict);
    t.Validation = v.Seconds();
    if (a.Verdict != TAnswerVerdict::Accepted) {
        return a;
    }
    TStopwatch l;
    a.Reference = ScanPoemReference(sentence, s.Poems, s.Count);
    a.Content = ScanPoemContent(sentence, s.Poems, s.Count);
    a.Title = ScanPoemTitle(sentence, s.Poems, s.Count);
    a.Author = ScanPoemAuthor(sentence, s.Poems, s.Count);
    a.Dynasty = ScanPoemDynasty(sentence, s.Poems, s.Count);
    benchmark::ClobberMemory();
    t.Lookups = l.Seconds();
    TStopwatch r;
    used.Add(sentence);
    // The computer answers at the next place.
    TRule replyRule = rule;
    if (rule.KeywordMode && rule.Kind == TPlayKind::Place) {
        replyRule.Place = rule.Place % kPlaceCount + 1;
    }
    const TScanReply reply =
        ScanPickComputerSentence(replyRule, used, s.Poems, s.Count, ClockSeededIndex);
    t.Reply = r.Seconds();
    a.Replied = reply.Found;
    a.Reply = reply.Sentence;
    a.Candidates = reply.Candidates;
    return a;
}

std::string Mismatch(const TTurnAnswers& g, const TTurnAnswers& r) {
    if (g.Verdict != r.Verdict)
        return "verdicts differ";
    if (g.Reference != r.Reference || g.Content != r.Content || g.Title != r.Title ||
        g.Author != r.Author || g.Dynasty != r.Dynasty) {
        return "look-ups differ";
    }
    if (g.Replied != r.Replied)
        return "one side replied, the other did not";
    if (g.Candidates != r.Candidates) {
        return "candidate counts differ: " + std::to_string(g.Candidates) + " and " +
               std::to_string(r.Candidates);
    }
    return {};
}

// The user's sentences: every fitting sentence of the store, in a fixed shuffled order.
const std::vector<uint32_t>& UserChoices(const TBenchStore& s, size_t ruleIndex) {
    static std::map<std::pair<const TBenchStore*, size_t>, std::vector<uint32_t>> cache;
    auto& ids = cache[{&s, ruleIndex}];
    if (ids.empty()) {
        ids = RuleCandidates(s.Index, ChoiceRule(kRules[ruleIndex]));
        std::mt19937 shuffle(20240611u + static_cast<unsigned>(ruleIndex));
        std::shuffle(ids.begin(), ids.end(), shuffle);
    }
    return ids;
}

// A game in progress: the said sentences and where the user is in the choices.
class TGame {
  public:
    TGame(const TBenchStore& s, size_t ruleIndex)
        : FStore(s), FRule(MakeRule(kRules[ruleIndex])), FChoices(UserChoices(s, ruleIndex)),
          FGame(s.Store, SeededIndex(20240611u + ruleIndex), SteadyClockMs) {}

    // A new game against the computer, with the options at their defaults.
    void Start() { FGame.Start(FRule, true, TGameOptions{}); }

    // The next fitting sentence nobody has said, or empty when none is left.
    std::string NextUserSentence() {
        for (size_t n = 0; n < FChoices.size(); ++n) {
            const std::string t(FStore.Index.SentenceText(FChoices[FNext]));
            FNext = (FNext + 1) % FChoices.size();
            if (FitsRule(t, FGame.Rule()) && !FGame.Used().Contains(t)) {
                return t;
            }
        }
        return {};
    }

    // Plays one turn the game's way without timing; false when the game ended.
    bool PlayUntimed() {
        const std::string s = NextUserSentence();
        if (s.empty()) {
            return false;
        }
        TTurnTimes ignored;
        return GameTurn(FGame, s, ignored).Replied;
    }

    size_t Said() const { return FGame.Used().Count(); }
    size_t Fitting() const { return FChoices.size(); }
    const TUsedSentences& Used() const { return FGame.Used(); }
    // The rule in force now (under 古法按位 the place moves on with every line).
    const TRule& Rule() const { return FGame.Rule(); }
    bool Playing() const { return FGame.Playing(); }
    TFeihualingGame& Game() { return FGame; }

  private:
    const TBenchStore& FStore;
    TRule FRule;
    const std::vector<uint32_t>& FChoices;
    size_t FNext = 0;
    TFeihualingGame FGame;
};

void TurnBenchmark(benchmark::State& state, TStoreKind kind, size_t ruleIndex, bool late,
                   int turnsPerGame) {
    TBenchStore& s = BenchStore(kind);
    if (!s.Error.empty()) {
        state.SkipWithError(s.Error.c_str());
        for (auto _ : state) {
        }
        return;
    }
    TGame game(s, ruleIndex);
    // Turns said before the timed ones: 100 exchanges (200 sentences) when the store has
    // enough fitting sentences, fewer when it has not.
    size_t warmTurns = 0;
    if (late) {
        const size_t spare = game.Fitting() > static_cast<size_t>(4 * turnsPerGame + 4)
                                 ? game.Fitting() - static_cast<size_t>(4 * turnsPerGame + 4)
                                 : 0;
        warmTurns = std::min<size_t>(100, spare / 2);
    }

    TTimings validation, total;
    TTimings refValidation, refLookups, refReply, refTotal;
    double saidSum = 0;
    int turnInGame = turnsPerGame;
    bool failed = false;
    TReferenceUsed refUsed;
    for (auto _ : state) {
        if (failed) {
            state.SetIterationTime(0);
            continue;
        }
        if (turnInGame >= turnsPerGame || !game.Playing()) {
            game.Start();
            for (size_t k = 0; k < warmTurns; ++k) {
                if (!game.PlayUntimed()) {
                    break;
                }
            }
            if (!game.Playing()) {
                game.Start(); // the computer ran out while warming up: play from the start
            }
            turnInGame = 0;
        }
        const std::string sentence = game.NextUserSentence();
        if (sentence.empty()) {
            turnInGame = turnsPerGame;
            state.SetIterationTime(0);
            continue;
        }
        saidSum += static_cast<double>(game.Said());
        refUsed.Assign(game.Used().AddedKeys());

        TTurnTimes rt;
        const TTurnAnswers ra = ReferenceTurn(s, game.Rule(), refUsed, sentence, rt);
        TTurnTimes gt;
        const TTurnAnswers ga = GameTurn(game.Game(), sentence, gt);
        const std::string why = Mismatch(ga, ra);
        if (!why.empty()) {
            state.SkipWithError(("reference and game disagree: " + why).c_str());
            failed = true;
            continue;
        }
        state.SetIterationTime(gt.Total());
        validation.Add(gt.Validation);
        total.Add(gt.Total());
        refValidation.Add(rt.Validation);
        refLookups.Add(rt.Lookups);
        refReply.Add(rt.Reply);
        refTotal.Add(rt.Total());
        ++turnInGame;
        if (!ga.Replied) {
            turnInGame = turnsPerGame; // the user won: a new game next
        }
    }
    if (failed || total.Empty()) {
        return;
    }
    const double us = 1e6;
    auto& c = state.counters;
    c["val_us"] = validation.Median() * us;
    c["val_ref_us"] = refValidation.Median() * us;
    c["look_ref_us"] = refLookups.Median() * us;
    c["reply_ref_us"] = refReply.Median() * us;
    c["turn_us"] = total.Median() * us;
    c["turn_ref_us"] = refTotal.Median() * us;
    c["turn_max_us"] = total.Max() * us;
    c["said"] = saidSum / static_cast<double>(state.iterations());
    c["poems"] = s.Count;
    c["sentences"] = s.Index.SentenceCount();
    c["fitting"] = static_cast<double>(game.Fitting());
}

int TurnsFor(TStoreKind kind) {
    switch (kind) {
    case TStoreKind::Tang300:
        return 100;
    case TStoreKind::QuanTang:
        return 20;
    case TStoreKind::TangSong:
        return 10;
    }
    return 10;
}

} // namespace

void RegisterTurnBenchmarks() {
    const TStoreKind kinds[] = {TStoreKind::Tang300, TStoreKind::QuanTang, TStoreKind::TangSong};
    for (TStoreKind kind : kinds) {
        for (size_t r = 0; r < std::size(kRules); ++r) {
            for (bool late : {false, true}) {
                const std::string name = std::string("turn/") + StoreLabel(kind) + "/" +
                                         kRules[r].Label + (late ? "/after200" : "/early");
                const int turns = TurnsFor(kind);
                benchmark::RegisterBenchmark(
                    name.c_str(),
                    [=](benchmark::State& st) { TurnBenchmark(st, kind, r, late, 10); })
                    ->Iterations(turns)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }
}
