// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/load_report.h"

#include "app/load_request.h"

#include "config/environment.h"
#include "config/settings.h"
#include "store/db/poem_sources.h"
#include "store/load/load_store.h"
#include "store/poem_array.h"
#include "store/text_cp936.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

namespace {

constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

void Mix(uint64_t& hash, std::string_view bytes) {
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
    }
    hash = (hash ^ 0u) * kFnvPrime;
}

QString FromAnsi(const std::string& ansi) {
    return QString::fromStdString(AnsiToUtf8(ansi));
}

// Resident and proportional sizes of this process in KiB (/proc/self/smaps_rollup), or -1.
std::pair<int64_t, int64_t> ResidentAndProportionalKib() {
    std::ifstream in("/proc/self/smaps_rollup");
    int64_t rss = -1;
    int64_t pss = -1;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Rss:", 0) == 0) {
            rss = std::atoll(line.c_str() + 4);
        } else if (line.rfind("Pss:", 0) == 0) {
            pss = std::atoll(line.c_str() + 4);
        }
    }
    return {rss, pss};
}

} // namespace

uint64_t PoemsChecksum(const TPoemArray& poems) {
    uint64_t sum = 0;
    for (size_t i = 0; i < poems.size(); ++i) {
        const TStoredPoem poem = poems[i];
        uint64_t hash = kFnvOffset;
        Mix(hash, poem.Title);
        Mix(hash, poem.Author);
        Mix(hash, poem.Dynasty);
        Mix(hash, poem.Content);
        sum += hash;
    }
    return sum;
}

int RunLoadReport(int source, const TEnvironment& environment) {
    // No window: the load runs as the game's does, with its settings, through the loader.
    QJsonArray boxes;
    const auto addBox = [&boxes](const std::string& text, const std::string& caption) {
        boxes.append(QJsonObject{{"caption", FromAnsi(caption)}, {"text", FromAnsi(text)}});
    };
    QJsonObject report{{"source", source}};
    bool failed = false;
    {
        const TSettings settings = ReadSettings(environment.ProgramDir);
        for (const std::string& file : settings.UnreadableFiles) {
            report["unreadable_settings"] = QString::fromStdString(file);
        }
        const TLoadRequest request = GameLoadRequest(source, environment, settings);
        TLoadEvents events;
        if (kPoemSources[source].Remote) {
            events.Connected = [&] {
                addBox(Utf8ToAnsi("连接成功，你现在可以开始了......"), Utf8ToAnsi("提示"));
            };
        }
        TPoemStore store;
        const auto start = std::chrono::steady_clock::now();
        TLoadResult result = LoadSource(request, events);
        const bool mapped = result.Mapped.has_value();
        const std::exception_ptr failure = TakeLoaded(store, result);
        const auto end = std::chrono::steady_clock::now();
        for (const TLoadMessage& message : result.Messages) {
            addBox(message.TextAnsi, message.CaptionAnsi);
        }
        if (failure) {
            failed = true;
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                report["error"] = QString::fromStdString(e.what());
            } catch (...) {
                report["error"] = "Unknown exception";
            }
        } else if (!result.NotConnected) {
            if (const auto empty = EmptyResultMessage(source, store.Count())) {
                addBox(empty->TextAnsi, empty->CaptionAnsi);
            }
        }
        report["ms"] = std::chrono::duration<double, std::milli>(end - start).count();
        report["poems"] = store.Count();
        // Copies started together measure their memory together: each waits this long.
        if (const char* hold = std::getenv("FHL_LOAD_REPORT_HOLD_MS")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(hold)));
        }
        const auto [rss, pss] = ResidentAndProportionalKib();
        report["rss_kib"] = static_cast<qint64>(rss);
        report["pss_kib"] = static_cast<qint64>(pss);
        report["image"] = mapped;
        if (!result.ImageNote.empty()) {
            report["image_note"] = QString::fromStdString(result.ImageNote);
        }
        char checksum[17];
        std::snprintf(checksum, sizeof checksum, "%016llx",
                      static_cast<unsigned long long>(PoemsChecksum(store.Poems())));
        report["checksum"] = checksum;
        failed = failed || store.Count() == 0;
    }
    report["boxes"] = boxes;
    const QByteArray line = QJsonDocument(report).toJson(QJsonDocument::Compact);
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return failed ? 1 : 0;
}
