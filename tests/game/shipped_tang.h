// 唐诗三百首 as the build ships it in db21.mdb, read without a window, for the soak tests.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/settings.h"
#include "store/db/db_connection.h"
#include "store/db/poem_sources.h"
#include "store/poem_rows.h"
#include "store/poem_store.h"
#include "tests/support/build_paths.h"

#include <string>

inline std::string ShippedDatabase() {
    return std::string(FHL_BIN_DIR) + "/db21.mdb";
}

// The password comes from the settings file beside the built program.
inline void LoadShippedTang(TPoemStore& store) {
    const TSettings settings = ReadSettings(BuildProgramDir());
    TDbConnection connection;
    connection.SetJetReaderPath(BuildJetReader());
    connection.SetConnectionString(
        LocalConnectionString(ShippedDatabase(), settings.DatabasePassword));
    connection.Open();
    TPoemRows rows;
    ReadSourceRows(connection, kPoemSources[0], rows);
    connection.Close();
    store.Assign(std::move(rows.Poems), rows.HasFame);
}
