// The first step of a hint (the best known fitting sentence not yet said), by store and by
// the way the keyword rule is played, early in a game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/hint_bench.h"
#include "bench/bench_stores.h"
#include "bench/timings.h"
#include "game/feihualing_game.h"
#include "game/reply_pool.h"
#include "store/text_cp936.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct THintCase {
    const char* Label; // UTF-8
    const char* KeywordUtf8;
    TPlayKind Kind;
    int Place; // 古法按位: the place asked for
};

const THintCase kHintCases[] = {
    {"月", "月", TPlayKind::Plain, 1},
    {"按位 花 第3字", "花", TPlayKind::Place, 3},
    {"按位 花 第7字", "花", TPlayKind::Place, 7},
    {"双字 花月", "花月", TPlayKind::TwoKeywords, 1},
};

void HintBenchmark(benchmark::State& state, TStoreKind kind, const THintCase& c) {
    TBenchStore& s = BenchStore(kind);
    if (!s.Error.empty()) {
        state.SkipWithError(s.Error.c_str());
        for (auto _ : state) {
        }
        return;
    }
    TRule rule = MakeRule(true, Utf8ToAnsi(c.KeywordUtf8), "", c.Kind);
    TTimings times;
    TFeihualingGame game(s.Store, SeededIndex(1), SteadyClockMs);
    for (auto _ : state) {
        game.Start(rule, false, TGameOptions{});
        // The place asked for is reached by saying the first fitting line of each place before.
        for (int k = 1; k < c.Place; ++k) {
            const std::vector<uint32_t> ids = RuleCandidates(s.Index, game.Rule());
            if (ids.empty()) {
                break;
            }
            game.Submit(std::string(s.Index.SentenceText(ids.front())));
        }
        TStopwatch watch;
        const std::optional<THintStep> hint = game.Hint();
        const double seconds = watch.Seconds();
        benchmark::DoNotOptimize(hint);
        state.SetIterationTime(seconds);
        times.Add(seconds);
    }
    state.counters["median_us"] = times.Median() * 1e6;
    state.counters["max_us"] = times.Max() * 1e6;
}

} // namespace

void RegisterHintBenchmarks() {
    const TStoreKind kinds[] = {TStoreKind::Tang300, TStoreKind::QuanTang, TStoreKind::TangSong};
    for (TStoreKind kind : kinds) {
        for (const THintCase& c : kHintCases) {
            const std::string name = std::string("hint/") + StoreLabel(kind) + "/" + c.Label;
            benchmark::RegisterBenchmark(
                name.c_str(), [kind, &c](benchmark::State& st) { HintBenchmark(st, kind, c); })
                ->Iterations(50)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
}
