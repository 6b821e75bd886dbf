// Seeded games of 古法按位 and 双字 against the computer on the shipped 唐诗三百首, read
// without a window: every line the computer says fits the rule in force when it says it,
// none is said twice, and the place follows the lines said.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/paths.h"
#include "config/settings.h"
#include "game/feihualing_game.h"
#include "game/reply_pool.h"
#include "store/db/db_connection.h"
#include "store/db/poem_sources.h"
#include "store/poem_rows.h"
#include "store/sentence_key.h"
#include "store/text_cp936.h"
#include "tests/game/shipped_tang.h"
#include "tests/support/needs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

namespace {

// Plays long runs of seeded random games on the shipped poems and compares what the game reports
// with a tally kept here. Soak drives the game and returns its counts; the test runs it once for
// the place rules and once for the two-keyword rules. Breaches are gathered rather than asserted
// on the spot, so a run goes on to its full number of turns.
struct TSoakCount {
    int64_t Turns = 0;
    int64_t Accepted = 0;
    int64_t Replies = 0;
    int64_t Games = 0;
    std::vector<std::string> Faults;
};

// Plays `turns` operations (lines, hints, giving up) of games under the rules, in turn.
TSoakCount Soak(const TPoemStore& store, const std::vector<TRule>& rules, int64_t turns,
                uint64_t seed) {
    // The computer's picks are seeded from this generator too, so one seed fixes the whole run.
    // The clock stands still at 0, so no turn runs out of time.
    std::mt19937_64 rng(seed);
    const auto draw = [&rng](size_t n) { return static_cast<size_t>(rng() % n); };
    TFeihualingGame game(store, SeededIndex(rng()), [] { return int64_t{0}; });
    TSoakCount count;
    const auto fault = [&count](const std::string& what) {
        if (count.Faults.size() < 5) {
            count.Faults.push_back(what);
        }
    };
    const TPoemIndex& index = store.Index();
    for (size_t g = 0; count.Turns < turns; ++g) {
        const TRule& rule = rules[g % rules.size()];
        // Every third game two teams of two play against the computer.
        std::vector<std::string> names;
        std::vector<int> teams;
        if (g % 3 == 2) {
            names = {"a1", "b1", "a2", "b2"};
            teams = {0, 1, 0, 1};
        }
        game.Start(rule, true, TGameOptions{}, names, teams);
        ++count.Games;
        std::set<std::string> said;
        // Called after the move, when game.Rule() may already be at a later place, so the line's
        // own place is put back before the test. A place of 0 leaves the rule's own.
        const auto say = [&](const std::string& line, int place, const char* who) {
            TRule at = game.Rule();
            at.Place = place > 0 ? place : at.Place;
            if (!FitsRule(line, at)) {
                fault(std::string(who) + " line off the rule: " + AnsiToUtf8(line) + " at " +
                      std::to_string(at.Place));
            }
            if (!said.insert(SentenceKey(line)).second) {
                fault(std::string(who) + " line said twice: " + AnsiToUtf8(line));
            }
        };
        for (int t = 0; t < 300 && game.Playing() && count.Turns < turns; ++t, ++count.Turns) {
            // Of the draws 0 to 99, 0 to 3 give up, 4 to 7 ask for a hint, 8 to 74 say a fitting
            // line still free, and 75 to 99 say a line from the whole store, so refusals are met
            // too.
            const size_t action = draw(100);
            TTurnResult r;
            if (action < 4) {
                r = game.GiveUp();
            } else if (action < 8) {
                game.Hint();
                continue;
            } else {
                std::string line;
                std::vector<uint32_t> fitting = RuleCandidates(index, game.Rule());
                std::erase_if(fitting, [&](uint32_t id) {
                    return game.Used().Contains(std::string(index.SentenceText(id)));
                });
                // With no fitting line left the turn falls back to the whole store, which also
                // keeps draw from dividing by zero.
                if (action < 75 && !fitting.empty()) {
                    line = index.SentenceText(fitting[draw(fitting.size())]);
                } else {
                    line = index.SentenceText(static_cast<uint32_t>(draw(index.SentenceCount())));
                }
                // Submit may move the place on, so the rule is copied first.
                const TRule before = game.Rule();
                r = game.Submit(line);
                const bool fits = FitsRule(r.Line, before);
                if (r.Accepted()) {
                    ++count.Accepted;
                    if (r.Said.Place != (before.Kind == TPlayKind::Place ? before.Place : 0)) {
                        fault("the place of an accepted line is not the one asked for");
                    }
                    say(r.Line, before.Place, "an accepted");
                } else if ((r.Verdict == TAnswerVerdict::WrongPlace ||
                            r.Verdict == TAnswerVerdict::MissingKeywords) == fits) {
                    // Reached when a refusal and the rule disagree: a rule verdict on a line that
                    // fits, or another refusal, such as a repeat, of a line that does not. The
                    // rule therefore has to be tested before the rest.
                    fault("the rule's verdict is wrong for " + AnsiToUtf8(r.Line));
                }
            }
            for (const TSaidSentence& reply : r.Replies) {
                ++count.Replies;
                say(reply.Sentence, reply.Place, "a computer's");
            }
            // Accepted lines and replies add one key each; a refusal or a drop-out adds none, so
            // the round must then stand still.
            if (game.Round() != static_cast<int32_t>(said.size())) {
                fault("the round does not count the lines said");
            }
            if (rule.Kind == TPlayKind::Place && game.Rule().Place != PlaceAfter(game.Round())) {
                fault("the place does not follow the lines said");
            }
        }
        // A game cut off by a turn limit is ended here. With teams this can take several calls,
        // and they are not counted as turns.
        while (game.Playing()) {
            game.GiveUp();
        }
    }
    return count;
}

TEST(PlayKindsSoak, TheComputerKeepsToThePlaceAndToBothKeywords) {
    if (!std::filesystem::exists(ShippedDatabase())) {
        FHL_MISSING() << "db21.mdb has not been built beside the program in " << FHL_BIN_DIR;
    }
    TPoemStore store;
    LoadShippedTang(store);
    ASSERT_GT(store.Count(), 100);
    const std::vector<TRule> place = [] {
        std::vector<TRule> rules;
        for (const char* keyword : {"花", "月", "春", "人", "风", "山"}) {
            rules.push_back(MakeRule(true, Utf8ToAnsi(keyword), "", TPlayKind::Place));
        }
        return rules;
    }();
    const std::vector<TRule> two = [] {
        std::vector<TRule> rules;
        for (const char* keywords : {"花月", "春风", "明月", "山水", "人不"}) {
            rules.push_back(MakeRule(true, Utf8ToAnsi(keywords), "", TPlayKind::TwoKeywords));
        }
        return rules;
    }();
    for (const auto* rules : {&place, &two}) {
        const TSoakCount c = Soak(store, *rules, 10000, 7);
        EXPECT_TRUE(c.Faults.empty()) << c.Faults.front();
        EXPECT_GE(c.Turns, 10000);
        // These lower bounds keep a run that refused nearly everything from passing as faultless.
        EXPECT_GT(c.Accepted, 1000);
        EXPECT_GT(c.Replies, 1000);
        EXPECT_GT(c.Games, 20);
    }
}

} // namespace
