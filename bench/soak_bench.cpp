// The long soak: 100,000 seeded turns (or the count given) on 其他诗词, read from the
// program's settings (poems.sqlite through ODBC by default), under keyword and theme rules,
// alone, against the computer and with three players. Prints the figures and the resident
// memory after the first tenth of the turns and at the end, which should be alike, beside
// the bytes the allocator holds in use and free, to tell growth of the game's data from the
// allocator keeping pages it could give back.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/heap_figures.h"
#include "bench/soak_play.h"
#include "config/settings.h"
#include "store/db/db_connection.h"
#include "store/db/poem_sources.h"
#include "store/poem_rows.h"
#include "tests/support/build_paths.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const int64_t turns = argc > 1 ? std::strtoll(argv[1], nullptr, 10) : 100'000;
    const TSettings settings = ReadSettings(BuildProgramDir());
    TPoemStore store;
    try {
        TDbConnection connection;
        connection.SetConnectionString(settings.RemoteConnectionString);
        connection.Open();
        TPoemRows rows;
        ReadSourceRows(connection, kPoemSources[4], rows);
        connection.Close();
        store.Assign(std::move(rows.Poems), rows.HasFame);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak: cannot load 其他诗词: %s\n", e.what());
        return 2;
    }
    std::printf("store: %d poems, %u sentences; resident %ld kB\n", store.Count(),
                store.Index().SentenceCount(), ResidentKiBNow());

    const auto start = std::chrono::steady_clock::now();
    const TSoakFigures first = PlaySoak(store, turns / 10, 1);
    const long afterTenth = ResidentKiBNow();
    const THeapKiB heapAfterTenth = HeapKiB();
    const TSoakFigures rest = PlaySoak(store, turns - first.Turns, 2);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long atEnd = ResidentKiBNow();
    const THeapKiB heapAtEnd = HeapKiB();
    const long trimmedAtEnd = ResidentKiBAfterTrim();

    const int64_t all = first.Turns + rest.Turns;
    std::printf("turns %lld in %lld games (%lld with three players): %lld accepted, %lld "
                "refused, %lld computer replies\n",
                static_cast<long long>(all), static_cast<long long>(first.Games + rest.Games),
                static_cast<long long>(first.SeveralPlayerGames + rest.SeveralPlayerGames),
                static_cast<long long>(first.Accepted + rest.Accepted),
                static_cast<long long>(first.Refused + rest.Refused),
                static_cast<long long>(first.Replies + rest.Replies));
    std::printf("time %.2f s, %.1f us a turn; resident after a tenth %ld kB, at the end %ld kB\n",
                seconds, seconds * 1e6 / static_cast<double>(all), afterTenth, atEnd);
    std::printf("heap in use after a tenth %ld kB, at the end %ld kB; free but kept by the "
                "allocator after a tenth %ld kB, at the end %ld kB\n",
                heapAfterTenth.InUse, heapAtEnd.InUse, heapAfterTenth.FreeKept, heapAtEnd.FreeKept);
    std::printf("resident at the end once the allocator gave its free pages back %ld kB\n",
                trimmedAtEnd);
    const int64_t faults = first.FaultCount + rest.FaultCount;
    std::printf("faults %lld\n", static_cast<long long>(faults));
    for (const auto& fault : first.Faults) {
        std::printf("  %s\n", fault.c_str());
    }
    for (const auto& fault : rest.Faults) {
        std::printf("  %s\n", fault.c_str());
    }
    return faults == 0 ? 0 : 1;
}
