// 唐诗三百首 as the build ships it in db21.mdb, read without a window, for the soak tests.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/paths.h"
#include "config/settings.h"
#include "store/db/db_connection.h"
#include "store/db/poem_sources.h"
#include "store/poem_rows.h"
#include "store/poem_store.h"

#include <string>

inline std::string ShippedDatabase() {
    return std::string(FHL_BIN_DIR) + "/db21.mdb";
}

// The password comes from the settings file beside the built program.
inline void LoadShippedTang(TPoemStore& store) {
    SetProgramDirOverride(FHL_BIN_DIR);
    const TSettings settings = ReadSettings();
    SetProgramDirOverride("");
    TDbConnection connection;
    connection.SetConnectionString(
        LocalConnectionString(ShippedDatabase(), settings.DatabasePassword));
    connection.Open();
    TPoemRows rows;
    ReadSourceRows(connection, kPoemSources[0], rows);
    connection.Close();
    store.Assign(std::move(rows.Poems), rows.HasFame);
}
