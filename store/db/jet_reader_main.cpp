// feihualing-jet-reader: opens one .mdb file with mdbtools and runs the statements the
// program sends, answering with rows (jet_reader_protocol.h). It is a program of its own so
// that mdbtools crashing or looping on a damaged file ends this process, never the game.
#include "store/db/child_frames.h"
#include "store/db/jet_reader_protocol.h"

#include <mdbsql.h>
#include <mdbtools.h>
#include <unistd.h>

namespace {

// Room for one value of a row; memo texts longer than this would be cut short.
constexpr size_t kBindSize = 1u << 20;

void Send(char kind, const std::vector<std::string>& items) {
    const std::string frame = EncodeFrame(kind, items);
    if (!WriteAllTo(kJetReaderFd, frame.data(), frame.size())) {
        _exit(3); // the program has gone
    }
}

void RunQuery(MdbHandle* mdb, const std::string& sqlUtf8) {
    MdbSQL* sql = mdb_sql_init();
    sql->mdb = mdb;
    if (mdb_sql_run_query(sql, sqlUtf8.c_str()) == nullptr || mdb_sql_has_error(sql) ||
        sql->cur_table == nullptr) {
        Send('X', {mdb_sql_has_error(sql) ? mdb_sql_last_error(sql)
                                          : "The statement could not be run."});
    } else {
        std::vector<std::string> names;
        for (unsigned i = 0; i < sql->num_columns; ++i) {
            auto* col = static_cast<MdbSQLColumn*>(g_ptr_array_index(sql->columns, i));
            names.emplace_back(col->name != nullptr ? col->name : "");
        }
        Send('C', names);
        std::vector<std::string> values(names.size());
        while (mdb_sql_fetch_row(sql, sql->cur_table)) {
            for (size_t i = 0; i < values.size(); ++i) {
                const char* v = i < sql->bound_values->len
                                    ? static_cast<const char*>(g_ptr_array_index(
                                          sql->bound_values, static_cast<guint>(i)))
                                    : nullptr;
                values[i] = v != nullptr ? v : "";
            }
            Send('R', values);
        }
        Send('Z', {});
    }
    sql->mdb = nullptr; // the handle serves the next statement
    mdb_sql_exit(sql);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const std::string path = argv[1];
    MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (mdb == nullptr) {
        Send('X', {JetBadFormatMessage(path)});
        _exit(0);
    }
    mdb_set_bind_size(mdb, kBindSize);
    if (mdb_read_catalog(mdb, MDB_TABLE) == nullptr) {
        Send('X', {JetBadFormatMessage(path)});
        _exit(0);
    }
    Send('O', {});
    TChildFrame request;
    while (ReadFrameFrom(kJetReaderFd, request)) {
        if (request.Kind == 'Q' && request.Items.size() == 1) {
            RunQuery(mdb, request.Items[0]);
        } else {
            Send('X', {"The database reader got a request it does not know."});
        }
    }
    // Nothing is freed: the process ends, and exit handlers have nothing to do.
    _exit(0);
}
