// Peak resident size of the game with a large store: a fresh process loads source 其他诗词
// through the game's loader, from the embedded database FHL_BENCH_SQLITE as the game ships
// it, or else from the server FHL_BENCH_PG_ALL, and prints one JSON object: the peak and
// current resident sizes before and after the load, and the size of the store's text in
// code page 936 (titles, authors, dynasties, contents).
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"
#include "app/message_box.h"
#include "app/uMain.h"
#include "bench/timings.h"
#include "config/settings.h"
#include "store/db/connection_string.h"
#include "tests/support/test_environment.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status in kB (VmHWM, VmRSS), as bytes.
uint64_t StatusBytes(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::strtoull(line.c_str() + field.size() + 1, nullptr, 10) * 1024;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string remote;
    std::string from;
    const char* sqlite = std::getenv("FHL_BENCH_SQLITE");
    const char* server = std::getenv("FHL_BENCH_PG_ALL");
    if (sqlite != nullptr && std::filesystem::is_regular_file(sqlite)) {
        // The connection string as the shipped settings give it.
        remote = std::string("Driver=SQLite3;Database=") + OdbcConnValue(sqlite) +
                 ";NoCreat=1;StepAPI=1;";
        from = "the embedded database";
    } else if (server != nullptr && *server != '\0') {
        remote = server;
        from = "PostgreSQL";
    } else {
        std::fprintf(stderr, "neither FHL_BENCH_SQLITE nor FHL_BENCH_PG_ALL is usable\n");
        return 2;
    }
    setenv(kEnvRemoteConnectionString, remote.c_str(), 1);
    TApplication app(argc, argv, [](const TMessageBoxCall&) {});
    auto window = std::make_unique<TfrmMain>(BuildEnvironment([](const TMessageBoxCall&) {}));
    window->Setup().FSourceIndex = 4;
    const uint64_t hwmBefore = StatusBytes("VmHWM");
    const uint64_t rssBefore = StatusBytes("VmRSS");
    TStopwatch clock;
    try {
        window->LoadPoems();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "load failed: %s\n", e.what());
        return 1;
    }
    const double seconds = clock.Seconds();
    uint64_t text = 0;
    for (const auto& p : window->Store().Poems()) {
        text += p.Title.size() + p.Author.size() + p.Dynasty.size() + p.Content.size();
    }
    std::printf("{\"from\": \"%s\", \"poems\": %d, \"sentences\": %u, \"text_bytes\": %llu, "
                "\"hwm_before\": %llu, "
                "\"rss_before\": %llu, \"hwm_after\": %llu, \"rss_after\": %llu, "
                "\"load_seconds\": %.3f, \"store_text\": %zu, \"store_tables\": %zu, "
                "\"index_keys\": %zu, \"index_postings\": %zu}\n",
                from.c_str(), window->Store().Count(), window->Store().Index().SentenceCount(),
                static_cast<unsigned long long>(text), static_cast<unsigned long long>(hwmBefore),
                static_cast<unsigned long long>(rssBefore),
                static_cast<unsigned long long>(StatusBytes("VmHWM")),
                static_cast<unsigned long long>(StatusBytes("VmRSS")), seconds,
                window->Store().Poems().TextBytes(), window->Store().Poems().TableBytes(),
                window->Store().Index().KeyTableBytes(), window->Store().Index().PostingBytes());
    std::fflush(stdout);
    // The window and the store go with the process.
    std::_Exit(window->Store().Count() > 0 ? 0 : 1);
}
