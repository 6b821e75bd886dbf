// Load times through the game's own loader (index building included), the psql fetch of the
// same rows beside the remote load, and the program's start-up to its first dialog.
#include "bench/load_bench.h"

#include "app/message_box.h"
#include "config/paths.h"
#include "config/settings.h"
#include "app/uMain.h"
#include "bench/bench_stores.h"
#include "bench/child_process.h"
#include "bench/conn_params.h"
#include "bench/timings.h"
#include "store/db/db_connection.h"
#include "store/poem_sources.h"
#include "store/text_cp936.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <exception>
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

// psql fetching every row of TB100 to /dev/null: what the remote load is held against.
struct TPsqlFetch {
    std::vector<std::string> Argv;
    std::vector<std::string> Env;
};

TPsqlFetch PsqlFetchFor(const std::string& remote) {
    auto p = SplitConnectionString(remote);
    TPsqlFetch fetch;
    fetch.Argv = {"psql",
                  "-X",
                  "-q",
                  "-h",
                  p["SERVER"],
                  "-p",
                  p["PORT"],
                  "-U",
                  p["UID"],
                  "-d",
                  p["DATABASE"],
                  "-v",
                  "ON_ERROR_STOP=1",
                  "-c",
                  "\\copy (SELECT * FROM TB100) TO '/dev/null'"};
    fetch.Env = {"PGPASSWORD=" + p["PWD"]};
    return fetch;
}

// Wall-clock seconds of one fetch; psql's CPU seconds go to cpu. Throws on failure.
double RunPsqlFetch(const TPsqlFetch& fetch, double& cpu) {
    const double cpuStart = CpuSecondsWithChildren();
    const TChildResult r = RunChild(fetch.Argv, fetch.Env);
    cpu = CpuSecondsWithChildren() - cpuStart;
    if (r.ExitCode != 0) {
        throw std::runtime_error("psql failed (exit code " + std::to_string(r.ExitCode) + ")");
    }
    return r.ExitSeconds;
}

void LoadBenchmark(benchmark::State& state, uint8_t source, const std::string& remoteVar) {
    std::string remote;
    if (kPoemSources[source].Remote) {
        remote = Env(remoteVar.c_str());
        if (remote.empty()) {
            return Skip(state, remoteVar + " is unset (scripts/bench sets it)");
        }
        setenv(kEnvRemoteConnectionString, remote.c_str(), 1);
    }
    std::string boxes;
    SetMessageBoxSink([&](const TMessageBoxCall& call) { boxes += AnsiToUtf8(call.Text) + " "; });
    TfrmMain window;
    TTimings times;
    TTimings cpu;
    TTimings psqlTimes;
    TTimings psqlCpu;
    window.FSourceIndex = source;
    std::string error;
    for (auto _ : state) {
        // psql fetches the same rows right before each remote load, so that both meet the
        // machine in the same state.
        if (!remote.empty()) {
            try {
                double c = 0;
                psqlTimes.Add(RunPsqlFetch(PsqlFetchFor(remote), c));
                psqlCpu.Add(c);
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
        if (!error.empty() || window.FPoemCount == 0) {
            break;
        }
    }
    SetMessageBoxSink({});
    if (!remote.empty()) {
        unsetenv(kEnvRemoteConnectionString);
    }
    if (!error.empty() || window.FPoemCount == 0) {
        state.SkipWithError(("load failed: " + error + boxes).c_str());
        return;
    }
    ReportTimes(state, times, &cpu);
    state.counters["poems"] = window.FPoemCount;
    if (!psqlTimes.Empty()) {
        state.counters["psql_ms"] = psqlTimes.Median() * 1e3;
        state.counters["psql_min_ms"] = psqlTimes.Min() * 1e3;
        state.counters["psql_cpu_ms"] = psqlCpu.Median() * 1e3;
    }
    state.counters["sentences"] = window.FPoemIndex.SentenceCount();
}

// Where the remote load's time goes: the rows through Qt's ODBC driver alone, then through
// the game's database layer (which also converts every value to code page 936), then the
// index built over the loaded store.
void QtRowsBenchmark(benchmark::State& state, const std::string& remoteVar) {
    const std::string remote = Env(remoteVar.c_str());
    if (remote.empty()) {
        return Skip(state, remoteVar + " is unset (scripts/bench sets it)");
    }
    TTimings times;
    TTimings cpu;
    size_t rows = 0;
    for (auto _ : state) {
        const double cpuStart = CpuSecondsWithChildren();
        TStopwatch clock;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", "bench-rows");
            db.setDatabaseName(QString::fromStdString(remote));
            if (!db.open()) {
                state.SkipWithError("cannot connect through Qt's ODBC driver");
                break;
            }
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.exec("SELECT * FROM TB100 WHERE 1=1");
            rows = 0;
            while (query.next()) {
                for (int i = 0; i < 4; ++i) {
                    benchmark::DoNotOptimize(query.value(i).toString());
                }
                ++rows;
            }
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase("bench-rows");
        const double seconds = clock.Seconds();
        cpu.Add(CpuSecondsWithChildren() - cpuStart);
        state.SetIterationTime(seconds);
        times.Add(seconds);
    }
    ReportTimes(state, times, &cpu);
    state.counters["rows"] = static_cast<double>(rows);
}

void LayerRowsBenchmark(benchmark::State& state, const std::string& remoteVar) {
    const std::string remote = Env(remoteVar.c_str());
    if (remote.empty()) {
        return Skip(state, remoteVar + " is unset (scripts/bench sets it)");
    }
    TTimings times;
    TTimings cpu;
    size_t rows = 0;
    for (auto _ : state) {
        const double cpuStart = CpuSecondsWithChildren();
        TStopwatch clock;
        try {
            TDbConnection connection;
            connection.SetConnectionString(remote);
            connection.Open();
            TDbQuery query(connection);
            query.SetSql(RowsQuery(kPoemSources[4]));
            query.Open();
            query.First();
            rows = 0;
            while (!query.Eof()) {
                benchmark::DoNotOptimize(query.FieldByNameText("CONTENT"));
                for (int i = 0; i < query.FieldCount(); ++i) {
                    benchmark::DoNotOptimize(query.FieldText(i));
                }
                ++rows;
                query.Next();
            }
            query.Close();
            connection.Close();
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
    state.counters["rows"] = static_cast<double>(rows);
}

void IndexBuildBenchmark(benchmark::State& state, TStoreKind kind) {
    TBenchStore& s = BenchStore(kind);
    if (!s.Error.empty()) {
        return Skip(state, s.Error);
    }
    TTimings times;
    TTimings cpu;
    TPoemIndex index;
    for (auto _ : state) {
        const double cpuStart = CpuSecondsWithChildren();
        TStopwatch clock;
        index.Build(s.Poems, s.Count);
        const double seconds = clock.Seconds();
        cpu.Add(CpuSecondsWithChildren() - cpuStart);
        state.SetIterationTime(seconds);
        times.Add(seconds);
    }
    ReportTimes(state, times, &cpu);
    state.counters["sentences"] = index.SentenceCount();
}

// The program started with FHL_EXIT_AT_FIRST_DIALOG=1: it writes one line and ends as soon
// as its first dialog (the source dialog) is shown.
void StartUpBenchmark(benchmark::State& state) {
    const std::string program = ProgramDir() + "feihualing";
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
    for (uint8_t source = 0; source < 4; ++source) {
        const std::string name = std::string("load/") + kPoemSources[source].DisplayNameUtf8;
        benchmark::RegisterBenchmark(name.c_str(),
                                     [=](benchmark::State& st) { LoadBenchmark(st, source, ""); })
            ->Iterations(20)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(
        "load/其他诗词 (全唐诗, ODBC)",
        [](benchmark::State& st) { LoadBenchmark(st, 4, "FHL_BENCH_PG_TANG"); })
        ->Iterations(7)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "load/stage: rows through Qt ODBC (全唐诗)",
        [](benchmark::State& st) { QtRowsBenchmark(st, "FHL_BENCH_PG_TANG"); })
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "load/stage: rows through the database layer (全唐诗)",
        [](benchmark::State& st) { LayerRowsBenchmark(st, "FHL_BENCH_PG_TANG"); })
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "load/stage: index build (全唐诗)",
        [](benchmark::State& st) { IndexBuildBenchmark(st, TStoreKind::QuanTang); })
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/first dialog", StartUpBenchmark)
        ->Iterations(10)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}
