// 其他诗词 from the store image beside the ordinary load, in one process:
//   fhl_bench_image BIN_DIR
// loads from the image with a warm and a cold page cache (the image's pages dropped with
// posix_fadvise, no other file touched), from poems.sqlite through ODBC, times the sqlite3
// shell reading the same rows, then plays a turn, a hint and a near miss on both stores
// (the first after loading and the median of the following ones; on the mapped store both
// right after the load, while its pages are still being faulted in, and once they are all
// in). Prints Markdown rows.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/feihualing_game.h"
#include "game/game_options.h"
#include "store/load/load_store.h"
#include "store/mapped_file.h"
#include "store/text_cp936.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point start) {
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void DropFromPageCache(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// Load to a playable store (index included), in milliseconds.
double TimeLoad(const TLoadRequest& request, TPoemStore& store, bool wantImage) {
    const auto start = TClock::now();
    TLoadResult result = LoadSource(request);
    if (result.Failure || result.Mapped.has_value() != wantImage) {
        std::fprintf(stderr, "fhl_bench_image: the load did not go as expected: %s\n",
                     result.ImageNote.c_str());
        std::exit(1);
    }
    AssignLoaded(store, result);
    return MsSince(start);
}

struct TPlayTimes {
    double TurnFirst = 0, TurnMedian = 0, HintFirst = 0, HintMedian = 0, NearFirst = 0,
           NearMedian = 0;
};

// Turns against the computer on the keyword 月, hints, and a refused line that has a near
// miss (a character replaced).
TPlayTimes Play(const TPoemStore& store) {
    TPlayTimes t;
    size_t pick = 0;
    TFeihualingGame game(
        store, [&pick](size_t n) { return (pick++ * 7919) % n; }, [] { return int64_t{0}; });
    TGameOptions options;
    const TRule rule{true, Utf8ToAnsi("月"), ""};
    std::vector<double> turns, hints, nears;
    const std::vector<std::string> lines = {Utf8ToAnsi("床前明月光"), Utf8ToAnsi("举头望明月"),
                                            Utf8ToAnsi("明月几时有"), Utf8ToAnsi("海上生明月"),
                                            Utf8ToAnsi("明月松间照")};
    for (int round = 0; round < 9; ++round) {
        game.Start(rule, true, options, GivenPlayerNames(options));
        auto start = TClock::now();
        game.Submit(lines[static_cast<size_t>(round) % lines.size()]);
        turns.push_back(MsSince(start));
        start = TClock::now();
        game.Hint();
        hints.push_back(MsSince(start));
        start = TClock::now();
        game.Submit(Utf8ToAnsi("床前明月先")); // 光 replaced: refused, near miss offered
        nears.push_back(MsSince(start));
    }
    t.TurnFirst = turns.front();
    t.HintFirst = hints.front();
    t.NearFirst = nears.front();
    turns.erase(turns.begin());
    hints.erase(hints.begin());
    nears.erase(nears.begin());
    t.TurnMedian = Median(turns);
    t.HintMedian = Median(hints);
    t.NearMedian = Median(nears);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fhl_bench_image BIN_DIR\n");
        return 2;
    }
    const std::string bin = std::string(argv[1]) + "/";
    TLoadRequest request;
    request.Source = 4;
    request.ProgramDir = bin;
    std::ifstream ini(bin + "feihualing.ini");
    for (std::string line; std::getline(ini, line);) {
        if (line.rfind("RemoteConnectionString=", 0) == 0) {
            request.RemoteConnectionString = line.substr(line.find('=') + 1);
        }
    }

    std::vector<double> cold;
    for (int i = 0; i < 3; ++i) {
        DropFromPageCache(bin + "poems.fhlstore");
        TPoemStore store;
        cold.push_back(TimeLoad(request, store, true));
    }
    std::vector<double> warm;
    for (int i = 0; i < 15; ++i) {
        TPoemStore store;
        warm.push_back(TimeLoad(request, store, true));
    }
    TLoadRequest rowsRequest = request;
    rowsRequest.UseImage = false;
    std::vector<double> odbc;
    for (int i = 0; i < 2; ++i) {
        TPoemStore store;
        odbc.push_back(TimeLoad(rowsRequest, store, false));
    }
    std::vector<double> shell;
    const std::string command =
        "sqlite3 -batch '" + bin + "poems.sqlite' 'SELECT * FROM TB100' >/dev/null";
    for (int i = 0; i < 2; ++i) {
        const auto start = TClock::now();
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "fhl_bench_image: the sqlite3 shell failed\n");
            return 1;
        }
        shell.push_back(MsSince(start));
    }

    TPlayTimes onMapped;
    {
        TPoemStore mapped;
        TimeLoad(request, mapped, true);
        onMapped = Play(mapped);
    }
    // A fresh mapping again, played once its pages are in.
    TPoemStore mapped;
    TimeLoad(request, mapped, true);
    const auto warming = TClock::now();
    TMappedFile::WaitForWarming();
    const double warmMs = MsSince(warming);
    const TPlayTimes onWarmed = Play(mapped);
    TPoemStore loaded;
    TimeLoad(rowsRequest, loaded, false);
    const TPlayTimes onLoaded = Play(loaded);

    std::printf("| 其他诗词 (%d poems) to a playable store | median (ms) | best (ms) | runs |\n",
                mapped.Count());
    std::printf("|---|---:|---:|---:|\n");
    std::printf("| store image, warm page cache | %.1f | %.1f | %zu |\n", Median(warm),
                *std::min_element(warm.begin(), warm.end()), warm.size());
    std::printf("| store image, cold (its pages dropped first) | %.1f | %.1f | %zu |\n",
                Median(cold), *std::min_element(cold.begin(), cold.end()), cold.size());
    std::printf("| poems.sqlite through ODBC | %.0f | %.0f | %zu |\n", Median(odbc),
                *std::min_element(odbc.begin(), odbc.end()), odbc.size());
    std::printf("| the sqlite3 shell reading the rows (no store) | %.0f | %.0f | %zu |\n\n",
                Median(shell), *std::min_element(shell.begin(), shell.end()), shell.size());
    std::printf("| on the store (ms) | turn, first | turn, median | hint, first | hint, median "
                "| near miss, first | near miss, median |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
    for (const auto& [name, t] :
         {std::pair{"mapped from the image, first turn right after the load", onMapped},
          std::pair{"mapped from the image, first turn once its pages are in", onWarmed},
          std::pair{"loaded through ODBC", onLoaded}}) {
        std::printf("| %s | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f |\n", name, t.TurnFirst,
                    t.TurnMedian, t.HintFirst, t.HintMedian, t.NearFirst, t.NearMedian);
    }
    std::printf("\nThe image's pages were all in %.1f ms after the load (faulted in on a thread "
                "of their own).\n",
                warmMs);
    return 0;
}
