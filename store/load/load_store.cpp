// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/load/load_store.h"

#include "store/db/db_connection.h"
#include "store/db/db_error.h"
#include "store/db/poem_sources.h"
#include "store/load/image_choice.h"
#include "store/poem_rows.h"
#include "store/text_cp936.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

bool FileExists(const std::string& pathUtf8) {
    std::error_code ec;
    return std::filesystem::is_regular_file(
        std::filesystem::path(std::u8string(pathUtf8.begin(), pathUtf8.end())), ec);
}

// Opens the remote connection; false when the database cannot be reached. Only the
// database's own failures count as that: anything else (out of memory, a fault of ours)
// goes on as it is.
bool OpenRemote(TDbConnection& connection) {
    try {
        connection.Open();
        return true;
    } catch (const TDbError&) {
        return false;
    }
}

int64_t CountRows(TDbConnection& connection, const TPoemSource& source) {
    TDbQuery countQuery(connection);
    countQuery.SetSql(CountQuery(source));
    countQuery.Open();
    const int64_t total = countQuery.FieldByNameInteger("Cnt");
    countQuery.Close();
    return total;
}

void LoadRows(const TLoadRequest& request, const TLoadEvents& events, TLoadResult& result) {
    const TPoemSource& source = kPoemSources[request.Source];
    TDbConnection connection;
    connection.SetJetReaderPath(request.JetReaderPath);
    int64_t total = 0;
    if (source.Remote) {
        // The shipped 其他诗词 comes from its image when that is whole and current.
        if (request.UseImage) {
            std::optional<TMappedStore> mapped = MapShippedImage(
                request.ProgramDir, request.RemoteConnectionString, result.ImageNote);
            if (mapped) {
                if (events.Connected) {
                    events.Connected();
                }
                result.HasFame = mapped->HasFame;
                result.Mapped = std::move(mapped);
                return;
            }
        }
        connection.SetConnectionString(request.RemoteConnectionString);
        if (!OpenRemote(connection)) {
            result.NotConnected = true;
            result.Messages.push_back({Utf8ToAnsi("远程数据库连接不成功，请检查网络后再试。"),
                                       Utf8ToAnsi("连接失败"), TLoadIcon::Error});
            return;
        }
        if (events.Connected) {
            events.Connected();
        }
        total = CountRows(connection, source);
    } else {
        const std::string path = request.ProgramDir + kLocalDatabaseFile;
        if (!FileExists(path)) {
            result.NotConnected = true;
            result.Messages.push_back({Utf8ToAnsi("找不到数据库文件：") + Utf8ToAnsi(path),
                                       Utf8ToAnsi("错误"), TLoadIcon::Error});
            return;
        }
        connection.SetConnectionString(LocalConnectionString(path, request.DatabasePassword));
        connection.Open();
    }
    if (events.RowsStarting) {
        events.RowsStarting(total);
    }
    TPoemRows rows;
    TRowProgress progress;
    if (events.AfterRow) {
        progress = [&events, total](int32_t stored) { events.AfterRow(stored, total); };
    }
    // The rows read so far stay however the reading ends.
    try {
        ReadSourceRows(connection, source, rows, progress, source.Remote ? total : 0);
        connection.Close();
    } catch (...) {
        result.Failure = std::current_exception();
    }
    result.HasFame = rows.HasFame;
    result.Parts = rows.FinishPrework();
    result.Poems = std::move(rows.Poems);
    // The index too is built here, off the thread that shows the load.
    try {
        result.Poems.shrink_to_fit();
        result.Index.Build(result.Poems, static_cast<int>(result.Poems.size()), result.Parts.get());
        result.IndexBuilt = true;
        result.Parts.reset();
    } catch (...) {
        result.Index.Clear();
    }
}

} // namespace

TLoadResult LoadSource(const TLoadRequest& request, const TLoadEvents& events) {
    TLoadResult result;
    try {
        if (request.Source < 0 || request.Source >= kPoemSourceCount) {
            throw std::out_of_range("Unknown poem source " + std::to_string(request.Source) + ".");
        }
        LoadRows(request, events, result);
    } catch (...) {
        if (!result.Failure) {
            result.Failure = std::current_exception();
        }
    }
    return result;
}

void AssignLoaded(TPoemStore& store, TLoadResult& result) {
    if (result.Mapped) {
        TMappedStore& mapped = *result.Mapped;
        store.AssignMapped(std::move(mapped.Poems), std::move(mapped.Index), mapped.HasFame,
                           std::move(mapped.Mapping));
        result.Mapped.reset();
        return;
    }
    if (result.IndexBuilt) {
        store.AssignMapped(std::move(result.Poems), std::move(result.Index), result.HasFame,
                           nullptr);
        result.IndexBuilt = false;
        return;
    }
    store.Assign(std::move(result.Poems), result.HasFame, result.Parts.get());
    result.Parts.reset();
}

std::optional<TLoadMessage> EmptyResultMessage(int source, int32_t stored) {
    if (stored != 0 || source < 0 || source >= kPoemSourceCount) {
        return std::nullopt;
    }
    const TPoemSource& s = kPoemSources[source];
    const std::string table = s.Table;
    if (s.Remote) {
        return TLoadMessage{Utf8ToAnsi("远程数据库") + table + Utf8ToAnsi("表中没有适用诗句！"),
                            Utf8ToAnsi("提示"), TLoadIcon::Warning};
    }
    return TLoadMessage{Utf8ToAnsi("数据库") + table + Utf8ToAnsi("表中没有适用诗句！"),
                        Utf8ToAnsi("错误"), TLoadIcon::Error};
}
