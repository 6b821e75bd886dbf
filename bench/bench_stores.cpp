// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/bench_stores.h"

#include "config/settings.h"
#include "store/db/db_connection.h"
#include "store/load/load_store.h"
#include "store/poem_rows.h"
#include "store/text_cp936.h"
#include "tests/support/build_paths.h"

#include <cstdlib>
#include <exception>
#include <map>
#include <memory>

const char* StoreLabel(TStoreKind kind) {
    switch (kind) {
    case TStoreKind::Tang300:
        return "唐诗三百首";
    case TStoreKind::QuanTang:
        return "全唐诗";
    case TStoreKind::TangSong:
        return "其他诗词";
    }
    return "";
}

namespace {

void LoadShipped(TBenchStore& store) {
    TLoadRequest request;
    request.Source = 0;
    request.ProgramDir = BuildProgramDir();
    request.JetReaderPath = BuildJetReader();
    request.DatabasePassword = ReadSettings(request.ProgramDir).DatabasePassword;
    TLoadResult result = LoadSource(request);
    std::string boxes;
    for (const TLoadMessage& message : result.Messages) {
        boxes += AnsiToUtf8(message.TextAnsi) + " ";
    }
    if (result.Failure || result.Poems.empty()) {
        store.Error = "no poems from db21.mdb: " + boxes;
        return;
    }
    store.Store.Assign(std::move(result.Poems), result.HasFame);
}

// The TB100 rows of a database on the benchmark server, read by the store's row reader as
// a load reads them.
void LoadRows(TBenchStore& store, const char* connVar) {
    const char* conn = std::getenv(connVar);
    if (conn == nullptr || *conn == '\0') {
        store.Error = std::string(connVar) + " is unset (scripts/bench sets it)";
        return;
    }
    TDbConnection connection;
    connection.SetConnectionString(conn);
    connection.Open();
    TPoemRows rows;
    ReadSourceRows(connection, kPoemSources[4], rows);
    connection.Close();
    store.Store.Assign(std::move(rows.Poems), rows.HasFame);
}

} // namespace

TBenchStore& BenchStore(TStoreKind kind) {
    static std::map<TStoreKind, std::unique_ptr<TBenchStore>> stores;
    auto& slot = stores[kind];
    if (slot) {
        return *slot;
    }
    slot = std::make_unique<TBenchStore>();
    TBenchStore& store = *slot;
    store.Name = StoreLabel(kind);
    try {
        switch (kind) {
        case TStoreKind::Tang300:
            LoadShipped(store);
            break;
        case TStoreKind::QuanTang:
            LoadRows(store, "FHL_BENCH_PG_TANG");
            break;
        case TStoreKind::TangSong:
            LoadRows(store, "FHL_BENCH_PG_ALL");
            break;
        }
    } catch (const std::exception& e) {
        store.Error = e.what();
    }
    return store;
}
