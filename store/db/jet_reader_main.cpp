// feihualing-jet-reader: opens one .mdb file with mdbtools and runs the statements the
// program sends, answering with rows (jet_reader_protocol.h). It is a program of its own so
// that mdbtools crashing or looping on a damaged file ends this process, never the game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/child_frames.h"
#include "store/db/jet_reader_protocol.h"

#include <cstring>
#include <mdbsql.h>
#include <mdbtools.h>
#include <unistd.h>

namespace {

// Room for one value of a row, tried in turn. mdbtools clears a buffer of this size for
// every column of a statement, so a large one costs more than the reading itself; a
// statement is read again with the next size only when one of its values filled the buffer
// and may have been cut short.
constexpr size_t kBindSizes[] = {size_t{1} << 16, size_t{1} << 20, size_t{1} << 24};

void Send(char kind, const std::vector<std::string>& items) {
    const std::string frame = EncodeFrame(kind, items);
    if (!WriteAllTo(kJetReaderFd, frame.data(), frame.size())) {
        _exit(3); // the program has gone
    }
}

// A value this close to the buffer's size may have lost its end: the conversion stops
// before a character that does not fit whole.
bool MayBeCut(const char* value, size_t bindSize) {
    return std::strlen(value) + 8 > bindSize;
}

// Runs the statement with one bind size and encodes the whole answer into out. False when a
// value may have been cut short.
bool Collect(MdbHandle* mdb, const std::string& sqlUtf8, size_t bindSize, std::string& out) {
    out.clear();
    mdb_set_bind_size(mdb, bindSize);
    MdbSQL* sql = mdb_sql_init();
    sql->mdb = mdb;
    bool whole = true;
    if (mdb_sql_run_query(sql, sqlUtf8.c_str()) == nullptr || mdb_sql_has_error(sql) ||
        sql->cur_table == nullptr) {
        out = EncodeFrame('X', {mdb_sql_has_error(sql) ? mdb_sql_last_error(sql)
                                                       : "The statement could not be run."});
    } else {
        std::vector<std::string> names;
        for (unsigned i = 0; i < sql->num_columns; ++i) {
            auto* col = static_cast<MdbSQLColumn*>(g_ptr_array_index(sql->columns, i));
            names.emplace_back(col->name != nullptr ? col->name : "");
        }
        out += EncodeFrame('C', names);
        std::vector<std::string> values(names.size());
        while (whole && mdb_sql_fetch_row(sql, sql->cur_table)) {
            for (size_t i = 0; i < values.size(); ++i) {
                const char* v = i < sql->bound_values->len
                                    ? static_cast<const char*>(g_ptr_array_index(
                                          sql->bound_values, static_cast<guint>(i)))
                                    : nullptr;
                values[i] = v != nullptr ? v : "";
                whole = whole && (v == nullptr || !MayBeCut(v, bindSize));
            }
            out += EncodeFrame('R', values);
        }
        out += EncodeFrame('Z', {});
    }
    sql->mdb = nullptr; // the handle serves the next statement
    mdb_sql_exit(sql);
    return whole;
}

void RunQuery(MdbHandle* mdb, const std::string& sqlUtf8) {
    std::string answer;
    for (const size_t bindSize : kBindSizes) {
        if (Collect(mdb, sqlUtf8, bindSize, answer)) {
            break;
        }
    }
    if (!WriteAllTo(kJetReaderFd, answer.data(), answer.size())) {
        _exit(3); // the program has gone
    }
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
