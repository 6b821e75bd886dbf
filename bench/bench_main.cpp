// The benchmarks of the game: turns, loads and start-up. Run through scripts/bench, which
// prepares the data and the database server and writes docs/performance.md.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"
#include "bench/hint_bench.h"
#include "bench/load_bench.h"
#include "bench/near_miss_bench.h"
#include "bench/turn_bench.h"
#include "config/paths.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // The benchmark itself shows nothing; a child program may still use a real display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TApplication app(argc, argv);
    // The database, the settings and the program itself are found in the program's folder.
    SetProgramDirOverride(FHL_BIN_DIR);
    RegisterTurnBenchmarks();
    RegisterLoadBenchmarks();
    RegisterNearMissBenchmarks();
    RegisterHintBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
