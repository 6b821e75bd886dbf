// Measurement of mdbtools on damaged files, without coverage guidance: takes seed .mdb files,
// applies N random mutations (bytes flipped, integers set to extreme values, the file cut
// short), and reads each mutant through the Jet reader program as the Jet provider does,
// killing it after 10 s. Counts how each read ended and keeps the mutants that crashed or hung.
//   fuzz_mdb_survey RUNS OUTDIR SEED.mdb...     (FHL_SURVEY_SEED sets the random seed)
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/child_frames.h"
#include "store/db/child_process.h"
#include "store/db/jet_reader_protocol.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <poll.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Mutate(std::string f, std::mt19937& rng) {
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    const int rounds = 1 + static_cast<int>(pick(8));
    for (int r = 0; r < rounds && !f.empty(); ++r) {
        // Pages 1 to 3 hold the usage maps, the catalog's definition and its first rows:
        // aim half the damage there.
        const size_t limit = pick(2) == 0 ? std::min<size_t>(f.size(), 4 * 4096) : f.size();
        const size_t at = pick(limit);
        switch (pick(4)) {
        case 0:
            f[at] = static_cast<char>(f[at] ^ (1 << pick(8)));
            break;
        case 1:
            f[at] = static_cast<char>(pick(256));
            break;
        case 2: {
            static const uint32_t extremes[] = {0,      1,      0x7F,       0x80,       0xFF,
                                                0xFFFF, 0x8000, 0x7FFFFFFF, 0xFFFFFFFF, 0x10000};
            const uint32_t v = extremes[pick(std::size(extremes))];
            const size_t w = pick(2) == 0 ? 2 : 4;
            for (size_t k = 0; k < w && at + k < f.size(); ++k) {
                f[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
            }
            break;
        }
        default:
            if (pick(4) == 0) {
                f.resize(at); // cut short
            }
            break;
        }
    }
    return f;
}

// Reads the mutant through the reader program, with the statements the loader runs, and
// says how the reader ended; one that takes longer than 10 s is killed.
std::string ReadThroughTheReader(const std::string& path) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        return "no socket";
    }
    TChildProcess child({FHL_JET_READER, path}, {{fds[1], kJetReaderFd}});
    close(fds[1]);
    for (const char* sql : {"SELECT * FROM TBZ300 WHERE 1=1",
                            "SELECT * FROM TB112 WHERE 1=1 AND ID<140 AND SENWORDS=5"}) {
        const std::string frame = EncodeFrame('Q', {sql});
        WriteAllTo(fds[0], frame.data(), frame.size());
    }
    shutdown(fds[0], SHUT_WR); // the reader ends after the last answer
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool hung = false;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) == 0) {
            hung = true;
            child.Kill();
            break;
        }
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
    }
    close(fds[0]);
    const int status = child.Wait();
    if (hung) {
        return "hung (killed after 10 s)";
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status) == 0 ? "ended normally"
                                        : "exit " + std::to_string(WEXITSTATUS(status));
    }
    return std::string("crashed: ") + strsignal(WTERMSIG(status));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: fuzz_mdb_survey RUNS OUTDIR SEED.mdb...\n";
        return 2;
    }
    const long runs = std::atol(argv[1]);
    const std::string out = argv[2];
    std::vector<std::string> seeds;
    for (int i = 3; i < argc; ++i) {
        seeds.push_back(ReadFile(argv[i]));
    }
    const char* seedText = std::getenv("FHL_SURVEY_SEED");
    std::mt19937 rng(seedText != nullptr ? static_cast<unsigned>(std::atol(seedText)) : 12345u);
    std::map<std::string, long> outcomes;
    const std::string scratch = out + "/scratch.mdb";
    for (long run = 0; run < runs; ++run) {
        const std::string mutant = Mutate(seeds[static_cast<size_t>(run) % seeds.size()], rng);
        WriteFile(scratch, mutant);
        const std::string kind = ReadThroughTheReader(scratch);
        if (++outcomes[kind] <= 5 && kind != "ended normally") {
            WriteFile(out + "/" + kind.substr(0, kind.find(' ')) + "-" + std::to_string(run) +
                          ".mdb",
                      mutant);
        }
    }
    for (const auto& [kind, count] : outcomes) {
        std::cout << kind << ": " << count << "\n";
    }
    return 0;
}
