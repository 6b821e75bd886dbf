// Measurement of mdbtools on damaged files, without coverage guidance: takes seed .mdb files,
// applies N random mutations (bytes flipped, integers set to extreme values, the file cut
// short), and reads each mutant with libmdb as the Jet provider does, in a child process
// with an alarm. Counts how each read ended and keeps the mutants that crashed or hung.
//   fuzz_mdb_survey RUNS OUTDIR SEED.mdb...     (FHL_SURVEY_SEED sets the random seed)
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <mdbsql.h>
#include <mdbtools.h>
#include <random>
#include <string>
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

void ReadLikeTheProvider(const char* path) {
    MdbHandle* mdb = mdb_open(path, MDB_NOFLAGS);
    if (mdb == nullptr) {
        return;
    }
    mdb_set_bind_size(mdb, 1u << 20);
    for (const char* sql : {"SELECT * FROM TBZ300 WHERE 1=1",
                            "SELECT * FROM TB112 WHERE 1=1 AND ID<140 AND SENWORDS=5"}) {
        MdbSQL* q = mdb_sql_init();
        q->mdb = mdb;
        if (mdb_sql_run_query(q, sql) != nullptr && !mdb_sql_has_error(q) &&
            q->cur_table != nullptr) {
            while (mdb_sql_fetch_row(q, q->cur_table)) {
            }
        }
        q->mdb = nullptr;
        mdb_sql_exit(q);
    }
    mdb_close(mdb);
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
        const pid_t pid = fork();
        if (pid == 0) {
            freopen("/dev/null", "w", stderr);
            freopen("/dev/null", "w", stdout);
            alarm(10);
            ReadLikeTheProvider(scratch.c_str());
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        std::string kind;
        if (WIFEXITED(status)) {
            kind = WEXITSTATUS(status) == 0 ? "ended normally"
                                            : "exit " + std::to_string(WEXITSTATUS(status));
        } else if (WTERMSIG(status) == SIGALRM) {
            kind = "hung (killed after 10 s)";
        } else {
            kind = std::string("crashed: ") + strsignal(WTERMSIG(status));
        }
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
