// Measurement: libmdb and libmdbsql reading a damaged .mdb file in this very process, with
// the calls the Jet provider makes. A crash or a time-out here is mdbtools' own, and shows
// what the provider must keep away from the program.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/fuzz_temp_file.h"

#include <cstddef>
#include <cstdint>
#include <mdbsql.h>
#include <mdbtools.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = WriteScratchFile(data, size);
    MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (mdb == nullptr) {
        return 0;
    }
    mdb_set_bind_size(mdb, 1u << 20);
    for (const char* sql : {"SELECT * FROM TBZ300 WHERE 1=1",
                            "SELECT * FROM TB112 WHERE 1=1 AND ID<140 AND SENWORDS=5"}) {
        MdbSQL* q = mdb_sql_init();
        q->mdb = mdb;
        if (mdb_sql_run_query(q, sql) != nullptr && !mdb_sql_has_error(q) &&
            q->cur_table != nullptr) {
            while (mdb_sql_fetch_row(q, q->cur_table)) {
            }
        }
        q->mdb = nullptr;
        mdb_sql_exit(q);
    }
    mdb_close(mdb);
    return 0;
}
