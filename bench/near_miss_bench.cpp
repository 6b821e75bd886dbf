// The search for a near line after a refusal, by store and keyword: lines of the store that
// fit the rule, each with one character replaced, left out or added at random, as a player
// mistypes them. Times FindNearMisses alone, one typed line an iteration.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/near_miss_bench.h"
#include "bench/bench_stores.h"
#include "bench/timings.h"
#include "game/near_miss.h"
#include "game/reply_pool.h"
#include "game/used_sentences.h"
#include "store/sentence_key.h"
#include "store/text_cp936.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> OwnedChars(std::string_view text) {
    const std::vector<std::string_view> chars = ::CharsOf(text);
    return {chars.begin(), chars.end()};
}

// A fitting line with one slip; the third of the slips a replacement, left out, added.
std::vector<std::string> Slips(const TBenchStore& s, const TRule& rule, size_t count) {
    std::vector<uint32_t> fitting = RuleCandidates(s.Index, rule);
    std::vector<std::string> out;
    if (fitting.empty()) {
        return out;
    }
    std::mt19937 random(2512u);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    for (size_t k = 0; k < count; ++k) {
        auto chars = OwnedChars(s.Index.SentenceText(fitting[pick(fitting.size())]));
        const auto other =
            OwnedChars(s.Index.SentenceText(static_cast<uint32_t>(pick(s.Index.SentenceCount()))));
        const std::string& any = other[pick(other.size())];
        switch (k % 3) {
        case 0:
            chars[pick(chars.size())] = any;
            break;
        case 1:
            chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(pick(chars.size())));
            break;
        default:
            chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(pick(chars.size() + 1)), any);
        }
        std::string typed;
        for (const auto& ch : chars) {
            typed += ch;
        }
        out.push_back(typed);
    }
    return out;
}

void NearMissBenchmark(benchmark::State& state, TStoreKind kind, const char* keywordUtf8,
                       TPlayKind play = TPlayKind::Plain) {
    TBenchStore& s = BenchStore(kind);
    if (!s.Error.empty()) {
        state.SkipWithError(s.Error.c_str());
        for (auto _ : state) {
        }
        return;
    }
    TRule rule = MakeRule(true, Utf8ToAnsi(keywordUtf8), "", play);
    rule.Place = 3; // 古法按位: the third character
    const std::vector<std::string> typed = Slips(s, rule, 300);
    TUsedSentences used;
    TTimings times;
    size_t next = 0, offered = 0;
    for (auto _ : state) {
        const std::string& line = typed[next++ % typed.size()];
        TStopwatch watch;
        const auto found = FindNearMisses(s.Poems, s.Index, rule, &used, line);
        const double seconds = watch.Seconds();
        benchmark::DoNotOptimize(found.data());
        state.SetIterationTime(seconds);
        times.Add(seconds);
        offered += found.empty() ? 0 : 1;
    }
    const double us = 1e6;
    state.counters["median_us"] = times.Median() * us;
    state.counters["max_us"] = times.Max() * us;
    state.counters["offered"] =
        static_cast<double>(offered) / static_cast<double>(state.iterations());
    state.counters["sentences"] = s.Index.SentenceCount();
}

} // namespace

void RegisterNearMissBenchmarks() {
    const TStoreKind kinds[] = {TStoreKind::Tang300, TStoreKind::QuanTang, TStoreKind::TangSong};
    for (TStoreKind kind : kinds) {
        for (const char* keyword : {"月", "人", "不"}) {
            const std::string name = std::string("nearmiss/") + StoreLabel(kind) + "/" + keyword;
            benchmark::RegisterBenchmark(
                name.c_str(), [=](benchmark::State& st) { NearMissBenchmark(st, kind, keyword); })
                ->Iterations(300)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
        const struct {
            const char* Label;
            const char* Keyword;
            TPlayKind Play;
        } kinds2[] = {{"按位 花 第3字", "花", TPlayKind::Place},
                      {"双字 花月", "花月", TPlayKind::TwoKeywords}};
        for (const auto& c : kinds2) {
            const std::string name = std::string("nearmiss/") + StoreLabel(kind) + "/" + c.Label;
            benchmark::RegisterBenchmark(
                name.c_str(),
                [=](benchmark::State& st) { NearMissBenchmark(st, kind, c.Keyword, c.Play); })
                ->Iterations(300)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
}
