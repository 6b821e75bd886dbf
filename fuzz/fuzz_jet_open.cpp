// A damaged .mdb file through the Jet provider into the poem store, as the loader reads it:
// open with the file's own password (so that damage beyond page 0 is reached), run the rows
// query of each local source, cut every CONTENT into sentences and index the store. Every
// failure must be a TDbError; nothing may crash or hang.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/fuzz_temp_file.h"
#include "jet/jet_header.h"
#include "store/db/connection_string.h"
#include "store/db/db_connection.h"
#include "store/db/poem_sources.h"
#include "store/poem_rows.h"
#include "store/poem_store.h"
#include "store/text_cp936.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

void LoadSource(TDbConnection& connection, const TPoemSource& source) {
    TPoemRows rows;
    ReadSourceRows(connection, source, rows);
    TPoemStore store;
    store.Assign(std::move(rows.Poems), rows.HasFame);
    const TPoemArray& poems = store.Poems();
    if (!poems.empty() && store.Index().FindPoem(poems.back().Sentences.front()) < 0) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = WriteScratchFile(data, size);
    std::string password;
    try {
        password = WideToUtf8(ReadJetHeaderFile(path).Password);
    } catch (const std::runtime_error&) {
    }
    TDbConnection connection;
    connection.SetJetReaderPath(FHL_JET_READER);
    connection.SetConnectionString(LocalConnectionString(path, password));
    try {
        connection.Open();
    } catch (const TDbError&) {
        return 0;
    }
    for (int s : {0, 1}) {
        try {
            LoadSource(connection, kPoemSources[s]);
        } catch (const TDbError&) {
        }
    }
    return 0;
}
