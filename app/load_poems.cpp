// Loading a body of poems into the store: the window's part. The load itself
// (store/load/load_store.h) runs on a thread of its own while the window goes on painting;
// its progress comes back as queued calls, and the game is held until it is over.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/load_box.h"
#include "app/load_progress.h"
#include "app/load_request.h"
#include "app/qtext.h"
#include "app/settings_notice.h"
#include "app/turn_timer.h"
#include "app/uMain.h"
#include "config/settings.h"
#include "store/db/poem_sources.h"
#include "store/load/load_store.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <thread>

TLoadResult TfrmMain::RunLoad(const TLoadRequest& request, bool remote) {
    TLoadEvents events;
    if (remote) {
        // The worker waits while the box is up, as the load always has.
        events.Connected = [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    ShowMessageBox(Ansi("连接成功，你现在可以开始了......"), Ansi("提示"),
                                   TMsgIcon::Information);
                },
                Qt::BlockingQueuedConnection);
        };
        events.RowsStarting = [this](int64_t total) {
            QMetaObject::invokeMethod(
                this,
                [this, total] {
                    if (FProgressBar == nullptr) {
                        return;
                    }
                    const std::string caption = Ansi("正在加载诗词数据...");
                    SetLoadProgressCaption(FProgressBar, FProgressLabel, caption);
                    ReportLoadProgress(FProgressBar->value(), caption);
                    FProgressBar->setMaximum(
                        static_cast<int>(std::clamp<int64_t>(total, 0, INT_MAX)));
                },
                Qt::QueuedConnection);
        };
        events.AfterRow = [this](int32_t stored, int64_t total) {
            if (FLoadRowObserver) {
                FLoadRowObserver(stored);
            }
            if (stored % 10 != 0) {
                return;
            }
            QMetaObject::invokeMethod(
                this,
                [this, stored, total] {
                    if (FProgressBar == nullptr) {
                        return;
                    }
                    const std::string caption = ShowLoadProgress(FProgressBar, FProgressLabel,
                                                                 stored, total, FLastProgressFrame);
                    ReportLoadProgress(FProgressBar->value(), caption);
                },
                Qt::QueuedConnection);
        };
    }

    TLoadResult result;
    QEventLoop loop;
    std::atomic<bool> done{false};
    try {
        std::thread worker([&] {
            result = LoadSource(request, events);
            done = true;
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        // The window paints and takes queued calls meanwhile; its input is held off by
        // eventFilter while FLoading is set.
        while (!done) {
            loop.exec();
        }
        worker.join();
    } catch (const std::system_error&) {
        // No thread to be had: the load runs here, without progress in between.
        events.AfterRow = nullptr;
        events.RowsStarting = nullptr;
        if (events.Connected) {
            events.Connected = [this] {
                ShowMessageBox(Ansi("连接成功，你现在可以开始了......"), Ansi("提示"),
                               TMsgIcon::Information);
            };
        }
        result = LoadSource(request, events);
    }
    return result;
}

void TfrmMain::LoadPoems() {
    // One load at a time: a second one would pull the store from under the first.
    if (FLoading) {
        return;
    }
    FLoading = true;
    // The countdown of a running game stands still while its poems are away.
    const bool countdownHeld = FSession.HoldCountdown();
    if (countdownHeld) {
        StopTurnTimer();
    }
    auto finish = qScopeGuard([this, countdownHeld] {
        FLoading = false;
        if (countdownHeld) {
            FSession.ReleaseCountdown();
            StartTurnTimer();
        }
        if (FCloseDeferred) {
            // After the caller has finished with the loaded poems, not in the middle of it.
            FCloseDeferred = false;
            QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
        }
    });

    FPoemStore.Clear();

    if (Setup().FSourceIndex >= kPoemSourceCount) {
        throw std::out_of_range("Unknown poem source " + std::to_string(Setup().FSourceIndex) +
                                ".");
    }
    const TPoemSource& source = kPoemSources[Setup().FSourceIndex];
    const TSettings settings = ReadSettings(FEnvironment.ProgramDir);
    FSettingsNotices.ReportUnreadable(settings);

    const TLoadRequest request = GameLoadRequest(Setup().FSourceIndex, FEnvironment, settings);
    if (source.Remote) {
        FProgressBar = CreateLoadProgressBar(this);
        FLastProgressFrame = {}; // the first update is drawn at once
        FProgressLabel = CreateLoadProgressLabel(this, FProgressBar);
    }

    TLoadResult result = RunLoad(request, source.Remote);
    if (!result.ImageNote.empty()) {
        std::fprintf(stderr, "feihualing: poems.fhlstore not used, loading poems.sqlite: %s\n",
                     result.ImageNote.c_str());
    }
    const std::exception_ptr failure = TakeLoaded(FPoemStore, result);
    delete FProgressLabel;
    FProgressLabel = nullptr;
    delete FProgressBar;
    FProgressBar = nullptr;

    for (const TLoadMessage& message : result.Messages) {
        const TMessageBoxCall box = LoadBox(message);
        ShowMessageBox(box.Text, box.Caption, box.Icon);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (!result.NotConnected) {
        if (const auto empty = EmptyResultMessage(Setup().FSourceIndex, FPoemCount)) {
            const TMessageBoxCall box = LoadBox(*empty);
            ShowMessageBox(box.Text, box.Caption, box.Icon);
        }
    }
}
