// 全班对诗 on a real server: a teacher and 40 headless seats (each its own connection and
// game) play 2,000 lines; then the same with the server restarted halfway, and with one
// seat's program killed halfway (the countdown on). Prints one table in Markdown.
//
//   fhl_class_round_bench --conninfo 'host=… dbname=… user=… password=…'
//                         [--seats 40] [--lines 2000] [--restart-command CMD]
//
// The connection string is the players' role's; CMD restarts the server (bench/class_round.sh
// passes one). Exits non-zero when a run broke a rule of the round.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "classround/headless_round.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool Sound(const THeadlessRoundReport& r, int lines) {
    return r.Failure.empty() && r.LinesSaid == lines && r.SameHistory && r.RepeatedLines == 0 &&
           r.TurnsOutOfOrder == 0 && r.ScoresAgree;
}

void Row(const char* name, const THeadlessRoundOptions& o, const THeadlessRoundReport& r) {
    std::printf("| %s | %d | %d | %.0f | %.1f | %.1f | %.1f | %d | %d | %s | %.1f |\n", name,
                o.Seats, r.LinesSaid, r.JoinMs, Quantile(r.LatencyMs, 0.5),
                Quantile(r.LatencyMs, 0.99), Quantile(r.LatencyMs, 1.0), r.Rejoins, r.TimeUps,
                Sound(r, o.Lines) ? "yes" : ("NO " + r.Failure).c_str(), r.Seconds);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    THeadlessRoundOptions base;
    std::string restartCommand;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--conninfo") {
            base.ConnInfo = argv[i + 1];
        } else if (key == "--seats") {
            base.Seats = std::atoi(argv[i + 1]);
        } else if (key == "--lines") {
            base.Lines = std::atoi(argv[i + 1]);
        } else if (key == "--restart-command") {
            restartCommand = argv[i + 1];
        } else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (base.ConnInfo.empty() || base.Seats < 2 || base.Lines < 10) {
        std::fprintf(stderr,
                     "usage: %s --conninfo STRING [--seats N] [--lines N] "
                     "[--restart-command CMD]\n",
                     argv[0]);
        return 2;
    }
    TPoemStore store;
    store.Assign(HeadlessPoems(base.Lines));

    std::printf("| run | seats | lines | all seated (ms) | line → all, median (ms) | p99 (ms) | "
                "max (ms) | rejoins | time-ups | rules kept | seconds |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---|---:|\n");
    bool ok = true;

    const THeadlessRoundReport plain = PlayHeadlessRound(store, base);
    Row("plain", base, plain);
    ok = ok && Sound(plain, base.Lines);

    if (!restartCommand.empty()) {
        THeadlessRoundOptions o = base;
        o.RestartAfter = base.Lines / 2;
        o.Restart = [&] {
            if (std::system(restartCommand.c_str()) != 0) {
                std::fprintf(stderr, "the restart command failed\n");
            }
        };
        const THeadlessRoundReport r = PlayHeadlessRound(store, o);
        Row("server restarted halfway", o, r);
        ok = ok && Sound(r, o.Lines);
    }

    THeadlessRoundOptions killed = base;
    killed.CountdownSeconds = 5;
    killed.KillAfter = base.Lines / 2;
    killed.KillSeat = base.Seats / 2;
    const THeadlessRoundReport k = PlayHeadlessRound(store, killed);
    Row("one seat killed halfway (5 s countdown)", killed, k);
    ok = ok && Sound(k, killed.Lines) && k.TimeUps == 1;
    return ok ? 0 : 1;
}
