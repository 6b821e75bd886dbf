// Loading a body of poems into the store, from the local Access file or the remote server:
// the window's part (progress display, message boxes, input held off). The rows themselves
// are read by store/poem_rows.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/load_input_block.h"
#include "app/load_progress.h"
#include "app/message_box.h"
#include "app/qtext.h"
#include "app/settings_notice.h"
#include "app/uMain.h"
#include "config/paths.h"
#include "config/settings.h"
#include "store/db/db_connection.h"
#include "store/db/poem_sources.h"
#include "store/poem_rows.h"
#include "store/text_cp936.h"

#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <algorithm>
#include <climits>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

bool FileExists(const std::string& pathUtf8) {
    std::error_code ec;
    return std::filesystem::is_regular_file(
        std::filesystem::path(std::u8string(pathUtf8.begin(), pathUtf8.end())), ec);
}

void RemoveLoadDisplay(QProgressBar*& bar, QLabel*& label) {
    if (bar == nullptr && label == nullptr) {
        return;
    }
    delete label;
    label = nullptr;
    delete bar;
    bar = nullptr;
    ProcessPendingMessages();
}

} // namespace

void TfrmMain::LoadPoems() {
    // One load at a time: a second one would pull the store from under the first.
    if (FLoading) {
        return;
    }
    FLoading = true;
    TLoadInputBlock inputBlock(this);
    auto finish = qScopeGuard([this] { FLoading = false; });

    FPoemStore.Clear();

    if (FSourceIndex >= kPoemSourceCount) {
        throw std::out_of_range("Unknown poem source " + std::to_string(FSourceIndex) + ".");
    }
    const TPoemSource& source = kPoemSources[FSourceIndex];
    const TSettings settings = ReadSettings();
    FSettingsNotices.ReportUnreadable(settings);

    // The rows read so far reach the store however the reading ends. A failure is held until
    // the display is gone, so that no window messages are processed while it unwinds.
    TPoemRows rows;
    std::exception_ptr failure;
    bool reported = false; // a box already told the user; the store stays empty
    try {
        TDbConnection connection;
        int64_t total = 0;
        if (source.Remote) {
            connection.SetConnectionString(settings.RemoteConnectionString);
            FProgressBar = CreateLoadProgressBar(this);
            FProgressLabel = CreateLoadProgressLabel(this, FProgressBar);
            ProcessPendingMessages();
            bool opened = false;
            try {
                connection.Open();
                opened = true;
            } catch (const TDbError&) {
                // Only the database's own failures are a failed connection; anything else
                // (out of memory, a fault of ours) goes on to the caller as it is.
            }
            if (!opened) {
                RemoveLoadDisplay(FProgressBar, FProgressLabel);
                ShowMessageBox(Ansi("远程数据库连接不成功，请检查网络后再试。"), Ansi("连接失败"),
                               TMsgIcon::Error);
                return;
            }
            ShowMessageBox(Ansi("连接成功，你现在可以开始了......"), Ansi("提示"),
                           TMsgIcon::Information);
            SetLoadProgressCaption(FProgressBar, FProgressLabel, Ansi("正在加载诗词数据..."));
            {
                TDbQuery countQuery(connection);
                countQuery.SetSql(CountQuery(source));
                countQuery.Open();
                total = countQuery.FieldByNameInteger("Cnt");
                countQuery.Close();
            }
            FProgressBar->setMaximum(static_cast<int>(std::clamp<int64_t>(total, 0, INT_MAX)));
        } else {
            const std::string path = ProgramDir() + kLocalDatabaseFile;
            if (!FileExists(path)) {
                reported = true;
                ShowMessageBox(Ansi("找不到数据库文件：") + Utf8ToAnsi(path), Ansi("错误"),
                               TMsgIcon::Error);
            } else {
                connection.SetConnectionString(
                    LocalConnectionString(path, settings.DatabasePassword));
                connection.Open();
            }
        }
        if (!reported) {
            TRowProgress progress;
            if (source.Remote) {
                progress = [this, total](int32_t stored) {
                    if (stored % 10 == 0) {
                        ShowLoadProgress(FProgressBar, FProgressLabel, stored, total);
                    }
                };
            }
            ReadSourceRows(connection, source, rows, progress, source.Remote ? total : 0);
            connection.Close();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (reported) {
        return;
    }

    try {
        const std::unique_ptr<TIndexParts> parts = rows.FinishPrework();
        FPoemStore.Assign(std::move(rows.Poems), rows.HasFame, parts.get());
    } catch (...) {
        if (!failure) {
            failure = std::current_exception();
        }
    }
    RemoveLoadDisplay(FProgressBar, FProgressLabel);
    if (failure) {
        std::rethrow_exception(failure);
    }

    if (FPoemCount == 0) {
        const std::string table = source.Table;
        if (source.Remote) {
            ShowMessageBox(Ansi("远程数据库") + table + Ansi("表中没有适用诗句！"), Ansi("提示"),
                           TMsgIcon::Warning);
        } else {
            ShowMessageBox(Ansi("数据库") + table + Ansi("表中没有适用诗句！"), Ansi("错误"),
                           TMsgIcon::Error);
        }
    }
}
