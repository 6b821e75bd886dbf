// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/load_report.h"

#include "app/application.h"
#include "app/message_box.h"
#include "app/uMain.h"
#include "store/db/poem_sources.h"
#include "store/poem_array.h"
#include "store/text_cp936.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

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

} // namespace

bool WantsLoadReport(int argc, char** argv) {
    return argc >= 2 && argv[1] != nullptr && std::string_view(argv[1]) == kLoadReportFlag;
}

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

int RunLoadReport(int argc, char** argv) {
    int source = kPoemSourceCount - 1;
    if (argc >= 3) {
        const std::string arg = argv[2];
        if (arg.size() != 1 || arg[0] < '0' || arg[0] >= '0' + kPoemSourceCount) {
            std::fprintf(stderr, "%s: SOURCE is a number from 0 to %d\n", argv[0],
                         kPoemSourceCount - 1);
            return 2;
        }
        source = arg[0] - '0';
    }
    // No window is shown; a display is not needed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    TApplication app(argc, argv);
    QJsonArray boxes;
    SetMessageBoxSink([&boxes](const TMessageBoxCall& call) {
        boxes.append(
            QJsonObject{{"caption", FromAnsi(call.Caption)}, {"text", FromAnsi(call.Text)}});
    });

    QJsonObject report{{"source", source}};
    bool failed = false;
    {
        TfrmMain window;
        window.Setup().FSourceIndex = static_cast<uint8_t>(source);
        const auto start = std::chrono::steady_clock::now();
        try {
            window.LoadPoems();
        } catch (const std::exception& e) {
            report["error"] = QString::fromStdString(e.what());
            failed = true;
        } catch (...) {
            report["error"] = "Unknown exception";
            failed = true;
        }
        const auto end = std::chrono::steady_clock::now();
        report["ms"] = std::chrono::duration<double, std::milli>(end - start).count();
        report["poems"] = window.Store().Count();
        char checksum[17];
        std::snprintf(checksum, sizeof checksum, "%016llx",
                      static_cast<unsigned long long>(PoemsChecksum(window.Store().Poems())));
        report["checksum"] = checksum;
        failed = failed || window.Store().Count() == 0;
    }
    report["boxes"] = boxes;
    SetMessageBoxSink({});
    const QByteArray line = QJsonDocument(report).toJson(QJsonDocument::Compact);
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return failed ? 1 : 0;
}
