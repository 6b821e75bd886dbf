// Load times through the game's own loader (index building included), the psql and sqlite3
// fetches of the same rows beside the loads of 其他诗词, and the program's start-up to its
// first dialog.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/load_bench.h"

#include "app/message_box.h"
#include "app/uMain.h"
#include "bench/bench_stores.h"
#include "bench/child_process.h"
#include "bench/reference_commands.h"
#include "bench/timings.h"
#include "config/settings.h"
#include "store/db/connection_string.h"
#include "store/db/db_connection.h"
#include "store/db/poem_sources.h"
#include "store/index_prework.h"
#include "store/poem_rows.h"
#include "store/text_cp936.h"
#include "tests/support/test_environment.h"

#include <QScopeGuard>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

void Skip(benchmark::State& state, const std::string& why) {
    state.SkipWithError(why.c_str());
    for (auto _ : state) {
    }
}

void ReportTimes(benchmark::State& state, const TTimings& t, const TTimings* cpu = nullptr) {
    state.counters["median_ms"] = t.Median() * 1e3;
    state.counters["min_ms"] = t.Min() * 1e3;
    state.counters["max_ms"] = t.Max() * 1e3;
    if (cpu != nullptr) {
        state.counters["cpu_ms"] = cpu->Median() * 1e3;
    }
}

// Wall-clock seconds of one reference fetch; its CPU seconds go to cpu. Throws on failure.
double RunReference(const TReferenceCommand& command, double& cpu) {
    const double cpuStart = CpuSecondsWithChildren();
    const TChildResult r = RunChild(command.Argv, command.Env);
    cpu = CpuSecondsWithChildren() - cpuStart;
    if (r.ExitCode != 0) {
        throw std::runtime_error(command.Argv[0] + " failed (exit code " +
                                 std::to_string(r.ExitCode) + ")");
    }
    return r.ExitSeconds;
}

// Where 其他诗词 comes from in a benchmark, and the program its load is held against.
struct TRemoteSource {
    std::string ConnectionString;
    std::optional<TReferenceCommand> Reference;
    std::string Error;
};

TRemoteSource PostgresSource() {
    TRemoteSource s;
    s.ConnectionString = Env("FHL_BENCH_PG_ALL");
    if (s.ConnectionString.empty()) {
        s.Error = "FHL_BENCH_PG_ALL is unset (scripts/bench sets it)";
    } else {
        s.Reference = PsqlCopyCommand(s.ConnectionString);
    }
    return s;
}

// The embedded database through the SQLite ODBC driver, as the shipped settings name it.
TRemoteSource EmbeddedSource() {
    TRemoteSource s;
    const std::string path = Env("FHL_BENCH_SQLITE");
    if (path.empty() || !std::filesystem::is_regular_file(path)) {
        s.Error = "no embedded database (FHL_BENCH_SQLITE: " + path + ")";
    } else {
        s.ConnectionString =
            "Driver=SQLite3;Database=" + OdbcConnValue(path) + ";NoCreat=1;StepAPI=1;";
        s.Reference = SqliteReadCommand(path);
    }
    return s;
}

// Loads of one source, index building included. A remote load is held against its
// reference program, run right before each load so that both meet the machine in the same
// state. With holdBig, a window holding all of 其他诗词 lives beside the timed loads.
void LoadBenchmark(benchmark::State& state, uint8_t source, const TRemoteSource* remote,
                   const TRemoteSource* holdBig = nullptr) {
    if (remote != nullptr && !remote->Error.empty()) {
        return Skip(state, remote->Error);
    }
    if (holdBig != nullptr && !holdBig->Error.empty()) {
        return Skip(state, holdBig->Error);
    }
    std::string boxes;
    const TAppEnvironment environment = BuildEnvironment(
        [&](const TMessageBoxCall& call) { boxes += AnsiToUtf8(call.Text) + " "; });
    auto cleanUp = qScopeGuard([] { unsetenv(kEnvRemoteConnectionString); });
    std::unique_ptr<TfrmMain> big;
    if (holdBig != nullptr) {
        setenv(kEnvRemoteConnectionString, holdBig->ConnectionString.c_str(), 1);
        big = std::make_unique<TfrmMain>(environment);
        big->Setup().FSourceIndex = 4;
        try {
            big->LoadPoems();
        } catch (const std::exception& e) {
            return Skip(state, std::string("holding 其他诗词 failed: ") + e.what());
        }
        if (big->Store().Count() == 0) {
            return Skip(state, "holding 其他诗词 failed: " + boxes);
        }
        state.counters["held_poems"] = big->Store().Count();
    }
    if (remote != nullptr) {
        setenv(kEnvRemoteConnectionString, remote->ConnectionString.c_str(), 1);
    }
    TfrmMain window(environment);
    TTimings times;
    TTimings cpu;
    TTimings refTimes;
    TTimings refCpu;
    window.Setup().FSourceIndex = source;
    std::string error;
    for (auto _ : state) {
        if (remote != nullptr && remote->Reference) {
            try {
                double c = 0;
                refTimes.Add(RunReference(*remote->Reference, c));
                refCpu.Add(c);
            } catch (const std::exception& e) {
                error = e.what();
                break;
            }
        }
        const double cpuStart = CpuSecondsWithChildren();
        TStopwatch clock;
        try {
            window.LoadPoems();
        } catch (const std::exception& e) {
            error = e.what();
        }
        const double seconds = clock.Seconds();
        cpu.Add(CpuSecondsWithChildren() - cpuStart);
        state.SetIterationTime(seconds);
        times.Add(seconds);
        if (!error.empty() || window.Store().Count() == 0) {
            break;
        }
    }
    if (!error.empty() || window.Store().Count() == 0) {
        state.SkipWithError(("load failed: " + error + boxes).c_str());
        return;
    }
    ReportTimes(state, times, &cpu);
    state.counters["poems"] = window.Store().Count();
    if (!refTimes.Empty()) {
        state.counters["ref_ms"] = refTimes.Median() * 1e3;
        state.counters["ref_min_ms"] = refTimes.Min() * 1e3;
        state.counters["ref_cpu_ms"] = refCpu.Median() * 1e3;
    }
    state.counters["sentences"] = window.Store().Index().SentenceCount();
}

// Where the load's time goes: the rows read into records by the store's row reader (no
// progress display, no index), then the index built over the whole store.
void RowsBenchmark(benchmark::State& state, const TRemoteSource& remote) {
    if (!remote.Error.empty()) {
        return Skip(state, remote.Error);
    }
    TTimings times;
    TTimings cpu;
    size_t poems = 0;
    for (auto _ : state) {
        const double cpuStart = CpuSecondsWithChildren();
        TStopwatch clock;
        try {
            TDbConnection connection;
            connection.SetConnectionString(remote.ConnectionString);
            connection.Open();
            TPoemRows rows;
            ReadSourceRows(connection, kPoemSources[4], rows);
            connection.Close();
            poems = rows.Poems.size();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        const double seconds = clock.Seconds();
        cpu.Add(CpuSecondsWithChildren() - cpuStart);
        state.SetIterationTime(seconds);
        times.Add(seconds);
    }
    ReportTimes(state, times, &cpu);
    state.counters["poems"] = static_cast<double>(poems);
}

// The index over the whole store on one thread, or (afterRows) what a load of 其他诗词 still
// waits for once its last row is read: the index filed from the parts a side thread worked
// out while the rows came (handed over untimed).
void IndexBuildBenchmark(benchmark::State& state, TStoreKind kind, bool afterRows) {
    TBenchStore& s = BenchStore(kind);
    if (!s.Error.empty()) {
        return Skip(state, s.Error);
    }
    TTimings times;
    TTimings cpu;
    TPoemIndex index;
    for (auto _ : state) {
        TIndexParts parts;
        if (afterRows) {
            state.PauseTiming();
            TIndexPrework prework;
            prework.Feed(s.Poems);
            const bool worked = prework.Finish(s.Poems, parts);
            state.ResumeTiming();
            if (!worked) {
                state.SkipWithError("the side thread failed");
                break;
            }
        }
        const double cpuStart = CpuSecondsWithChildren();
        TStopwatch clock;
        index.Build(s.Poems, s.Count, afterRows ? &parts : nullptr);
        const double seconds = clock.Seconds();
        cpu.Add(CpuSecondsWithChildren() - cpuStart);
        state.SetIterationTime(seconds);
        times.Add(seconds);
    }
    ReportTimes(state, times, &cpu);
    state.counters["sentences"] = index.SentenceCount();
}

// The game's start (bench/startup_main.cpp) with FHL_EXIT_AT_FIRST_DIALOG=1: it writes one
// line and ends as soon as its first dialog (the source dialog) is shown.
void StartUpBenchmark(benchmark::State& state) {
    const std::string program = FHL_BENCH_STARTUP;
    std::vector<std::string> env = {"FHL_EXIT_AT_FIRST_DIALOG=1"};
    const std::string platform = Env("FHL_BENCH_CHILD_QPA");
    if (!platform.empty()) {
        env.push_back("QT_QPA_PLATFORM=" + platform);
    }
    TTimings times;
    TTimings cpu;
    for (auto _ : state) {
        TChildResult r;
        const double cpuStart = CpuSecondsWithChildren();
        try {
            r = RunChild({program}, env);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        if (r.FirstLine.rfind("first-dialog", 0) != 0) {
            state.SkipWithError(
                ("the program did not report its first dialog: " + r.FirstLine).c_str());
            return;
        }
        cpu.Add(CpuSecondsWithChildren() - cpuStart);
        state.SetIterationTime(r.FirstLineSeconds);
        times.Add(r.FirstLineSeconds);
    }
    ReportTimes(state, times, &cpu);
}

} // namespace

void RegisterLoadBenchmarks() {
    static const TRemoteSource postgres = PostgresSource();
    static const TRemoteSource embedded = EmbeddedSource();
    // 其他诗词 as the game ships it when the embedded database is there, else the server.
    static const TRemoteSource& big = embedded.Error.empty() ? embedded : postgres;
    auto timed = [](benchmark::internal::Benchmark* b, int iterations) {
        b->Iterations(iterations)->UseManualTime()->Unit(benchmark::kMillisecond);
    };
    for (uint8_t source = 0; source < 4; ++source) {
        const std::string name = std::string("load/") + kPoemSources[source].DisplayNameUtf8;
        timed(benchmark::RegisterBenchmark(
                  name.c_str(), [=](benchmark::State& st) { LoadBenchmark(st, source, nullptr); }),
              20);
    }
    timed(benchmark::RegisterBenchmark(
              "load/唐诗三百首 beside 其他诗词",
              [](benchmark::State& st) { LoadBenchmark(st, 0, nullptr, &big); }),
          20);
    timed(
        benchmark::RegisterBenchmark("load/remote: 其他诗词 from PostgreSQL",
                                     [](benchmark::State& st) { LoadBenchmark(st, 4, &postgres); }),
        5);
    timed(
        benchmark::RegisterBenchmark("load/remote: 其他诗词 from the embedded database",
                                     [](benchmark::State& st) { LoadBenchmark(st, 4, &embedded); }),
        5);
    timed(benchmark::RegisterBenchmark("load/stage: rows into records (PostgreSQL)",
                                       [](benchmark::State& st) { RowsBenchmark(st, postgres); }),
          3);
    timed(benchmark::RegisterBenchmark("load/stage: rows into records (embedded database)",
                                       [](benchmark::State& st) { RowsBenchmark(st, embedded); }),
          3);
    timed(benchmark::RegisterBenchmark(
              "load/stage: index build (其他诗词)",
              [](benchmark::State& st) { IndexBuildBenchmark(st, TStoreKind::TangSong, false); }),
          3);
    timed(benchmark::RegisterBenchmark(
              "load/stage: index after the rows (其他诗词)",
              [](benchmark::State& st) { IndexBuildBenchmark(st, TStoreKind::TangSong, true); }),
          3);
    timed(benchmark::RegisterBenchmark("startup/first dialog", StartUpBenchmark), 10);
}
