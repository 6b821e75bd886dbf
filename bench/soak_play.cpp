// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/soak_play.h"

#include "game/feihualing_game.h"
#include "game/reply_pool.h"
#include "store/lookups.h"
#include "store/sentence_key.h"
#include "store/text_cp936.h"

#include <random>
#include <set>

namespace {

std::vector<TRule> SoakRules() {
    std::vector<TRule> rules;
    for (const char* keyword : {"月", "春", "风", "人", "花", "山"}) {
        rules.push_back(TRule{true, Utf8ToAnsi(keyword), ""});
    }
    for (const TThemeRow& row : ThemeTable()) {
        rules.push_back(TRule{false, "", row.Key});
    }
    return rules;
}

class TSoakGame {
  public:
    TSoakGame(const TPoemStore& store, TSoakFigures& figures, std::mt19937_64& rng)
        : FStore(store), FFigures(figures), FRng(rng),
          FGame(store, SeededIndex(rng()), [this] { return FNow; }) {}

    void Play(const TRule& rule, bool versus, const std::vector<std::string>& names,
              int64_t turnsLeft) {
        FRule = rule;
        TGameOptions options;
        options.TurnTimeLimitSeconds = names.empty() ? 0 : 30;
        FGame.Start(rule, versus, options, names);
        FSaid.clear();
        FGivenAway = 0;
        FFitting.clear();
        for (uint32_t id : RuleCandidates(FStore.Index(), rule)) {
            FFitting.emplace_back(FStore.Index().SentenceText(id));
        }
        ++FFigures.Games;
        FFigures.SeveralPlayerGames += names.empty() ? 0 : 1;
        // A game goes on until it ends, or for a few hundred turns at most.
        const int64_t limit = std::min<int64_t>(turnsLeft, 300);
        for (int64_t t = 0; t < limit && FGame.Playing(); ++t) {
            Step();
        }
        while (FGame.Playing()) {
            Check(FGame.GiveUp(), "");
            ++FFigures.Turns;
        }
        CheckEnd();
    }

  private:
    void Fault(const std::string& what) {
        ++FFigures.FaultCount;
        if (FFigures.Faults.size() < 10) {
            FFigures.Faults.push_back(what);
        }
    }

    size_t Roll(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(FRng); }

    std::string UnsaidFitting() {
        if (FFitting.empty()) {
            return {};
        }
        for (int tries = 0; tries < 8; ++tries) {
            const std::string& s = FFitting[Roll(FFitting.size())];
            if (!FSaid.count(SentenceKey(s))) {
                return s;
            }
        }
        for (const std::string& s : FFitting) {
            if (!FSaid.count(SentenceKey(s))) {
                return s;
            }
        }
        return {};
    }

    void Step() {
        ++FFigures.Turns;
        const size_t roll = Roll(100);
        if (roll < 3) {
            FGame.Hint();
            return;
        }
        if (roll < 4 && FGame.SeveralPlayers()) {
            Check(FGame.GiveUp(), "");
            return;
        }
        if (roll < 5 && FGame.SeveralPlayers()) {
            FNow += 31'000; // the player lets the time run out
            Check(FGame.Tick(), "");
            return;
        }
        std::string line;
        if (roll < 10 && !FSaid.empty()) {
            line = FGame.Used().AddedKeys()[Roll(FGame.Used().AddedKeys().size())];
        } else if (roll < 15) {
            const uint32_t count = FStore.Index().SentenceCount();
            line =
                count == 0
                    ? std::string()
                    : std::string(FStore.Index().SentenceText(static_cast<uint32_t>(Roll(count))));
        } else if (roll < 18) {
            line = UnsaidFitting() + Utf8ToAnsi("兮");
        } else {
            line = UnsaidFitting();
            if (line.empty()) {
                Check(FGame.GiveUp(), "");
                return;
            }
        }
        Check(FGame.Submit(line), line);
    }

    bool InStore(const std::string& s) const {
        return FindPoemIndex(s, FStore.Poems(), FStore.Count(), &FStore.Index()) >= 0;
    }

    void Said(const std::string& s, const char* who) {
        if (!FitsRule(s, FRule)) {
            Fault(std::string(who) + " sentence does not fit the rule: " + AnsiToUtf8(s));
        }
        if (!InStore(s)) {
            Fault(std::string(who) + " sentence is not in the store: " + AnsiToUtf8(s));
        }
        if (!FSaid.insert(SentenceKey(s)).second) {
            Fault(std::string(who) + " sentence said twice: " + AnsiToUtf8(s));
        }
    }

    void Check(const TTurnResult& r, const std::string& line) {
        if (!r.Played) {
            Fault("a turn of a running game did nothing");
            return;
        }
        if (!line.empty() || !r.Line.empty()) {
            const bool known = FSaid.count(SentenceKey(r.Line)) > 0;
            switch (r.Verdict) {
            case TAnswerVerdict::Accepted:
                ++FFigures.Accepted;
                FGivenAway += r.GivenAway ? 1 : 0;
                Said(r.Line, "an accepted");
                break;
            case TAnswerVerdict::AlreadySaid:
                ++FFigures.Refused;
                if (!known) {
                    Fault("refused as said but never said: " + AnsiToUtf8(r.Line));
                }
                break;
            case TAnswerVerdict::NotInStore:
                ++FFigures.Refused;
                if (InStore(r.Line)) {
                    Fault("refused as not stored but stored: " + AnsiToUtf8(r.Line));
                }
                break;
            case TAnswerVerdict::MissingKeyword:
            case TAnswerVerdict::OffTheme:
            case TAnswerVerdict::WrongPlace:
            case TAnswerVerdict::MissingKeywords:
                ++FFigures.Refused;
                if (FitsRule(r.Line, FRule)) {
                    Fault("refused as off the rule but fits it: " + AnsiToUtf8(r.Line));
                }
                break;
            case TAnswerVerdict::Empty:
                ++FFigures.Refused;
                break;
            }
        }
        for (const TSaidSentence& reply : r.Replies) {
            ++FFigures.Replies;
            if (!FGame.Players()[static_cast<size_t>(reply.Player)].Computer) {
                Fault("a reply by a person");
            }
            Said(reply.Sentence, "a computer's");
        }
        int32_t scores = 0;
        for (const TPlayer& player : FGame.Players()) {
            scores += player.Score;
        }
        if (FGame.Round() != static_cast<int32_t>(FSaid.size()) ||
            scores + FGivenAway != FGame.Round() || FGame.Used().Count() != FSaid.size()) {
            Fault("scores, round and sentences said do not add up");
        }
    }

    void CheckEnd() {
        int in = 0;
        for (const TPlayer& player : FGame.Players()) {
            in += player.Out ? 0 : 1;
        }
        if (in > 1) {
            Fault("a game ended with more than one player left");
        }
    }

    const TPoemStore& FStore;
    TSoakFigures& FFigures;
    std::mt19937_64& FRng;
    int64_t FNow = 0;
    TFeihualingGame FGame;
    TRule FRule;
    std::vector<std::string> FFitting;
    std::set<std::string> FSaid;
    int32_t FGivenAway = 0;
};

} // namespace

TSoakFigures PlaySoak(const TPoemStore& store, int64_t turns, uint64_t seed) {
    TSoakFigures figures;
    std::mt19937_64 rng(seed);
    const std::vector<TRule> rules = SoakRules();
    const std::vector<std::string> three = {Utf8ToAnsi("李明"), Utf8ToAnsi("王芳"),
                                            Utf8ToAnsi("张伟")};
    TSoakGame game(store, figures, rng);
    for (int64_t g = 0; figures.Turns < turns; ++g) {
        const TRule& rule = rules[static_cast<size_t>(g) % rules.size()];
        const bool versus = (g / 2) % 2 == 0;
        const bool several = g % 2 == 1;
        game.Play(rule, versus, several ? three : std::vector<std::string>{},
                  turns - figures.Turns);
    }
    return figures;
}
