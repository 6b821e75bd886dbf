// The benchmarks of the game: turns, loads and start-up. Run through scripts/bench, which
// prepares the data and the database server and writes docs/performance.md.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"
#include "bench/hint_bench.h"
#include "bench/load_bench.h"
#include "bench/near_miss_bench.h"
#include "bench/turn_bench.h"
#include "store/text_cp936.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // The benchmark itself shows nothing; a child program may still use a real display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The database, the settings and the programs are found in the build's program folder
    // (tests/support/test_environment.h); boxes of handlers go to standard error.
    TApplication app(argc, argv, [](const TMessageBoxCall& call) {
        std::fprintf(stderr, "error box: %s\n", AnsiToUtf8(call.Text).c_str());
    });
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
