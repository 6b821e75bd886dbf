#include "store/db/jet_provider.h"

#include "jet/jet_header.h"
#include "store/db/child_reader.h"
#include "store/db/db_error.h"
#include "store/text_cp936.h"

#include <QString>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <mdbsql.h>
#include <mdbtools.h>

// mdbtools can crash or loop for ever on a damaged file (docs/reliability.md has the
// measurements), so every use of it runs in a child process: the program only ever sees
// rows, an error message, or a child that failed, which becomes a database error.

namespace {

// Room for one value of a row; memo texts longer than this would be cut short.
constexpr size_t kBindSize = 1u << 20;
// A reader that sends nothing for this long is taken to be stuck.
constexpr std::chrono::milliseconds kQuietLimit{15000};

std::u16string Utf8ToUtf16(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdU16String();
}

std::filesystem::path Utf8Path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string BadFormat(const std::string& path) {
    return "Unrecognized database format '" + path + "'.";
}

// In the child: opens the file with libmdb, or throws.
MdbHandle* OpenMdb(const std::string& path) {
    MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (mdb == nullptr) {
        throw TDbError(BadFormat(path));
    }
    mdb_set_bind_size(mdb, kBindSize);
    return mdb;
}

// In the child: the file opens and its table catalog reads. Nothing is freed: the child ends.
void CheckOpens(const std::string& path) {
    MdbHandle* mdb = OpenMdb(path);
    if (mdb_read_catalog(mdb, MDB_TABLE) == nullptr) {
        throw TDbError(BadFormat(path));
    }
}

// In the child: runs the statement and writes the column names ('C', UTF-8) and then each
// row ('R', UTF-8; a NULL as the empty string).
void RunQuery(const std::string& path, const std::string& sqlUtf8, TChildFrameWriter& out) {
    MdbHandle* mdb = OpenMdb(path);
    MdbSQL* sql = mdb_sql_init();
    sql->mdb = mdb;
    if (mdb_sql_run_query(sql, sqlUtf8.c_str()) == nullptr || mdb_sql_has_error(sql) ||
        sql->cur_table == nullptr) {
        throw TDbError(mdb_sql_has_error(sql) ? mdb_sql_last_error(sql)
                                              : "The statement could not be run.");
    }
    std::vector<std::string> names;
    for (unsigned i = 0; i < sql->num_columns; ++i) {
        auto* col = static_cast<MdbSQLColumn*>(g_ptr_array_index(sql->columns, i));
        names.emplace_back(col->name != nullptr ? col->name : "");
    }
    out.Write('C', names);
    std::vector<std::string> values(names.size());
    while (mdb_sql_fetch_row(sql, sql->cur_table)) {
        for (size_t i = 0; i < values.size(); ++i) {
            const char* v = i < sql->bound_values->len
                                ? static_cast<const char*>(
                                      g_ptr_array_index(sql->bound_values, static_cast<guint>(i)))
                                : nullptr;
            values[i] = v != nullptr ? v : "";
        }
        out.Write('R', values);
    }
}

class TJetCursor : public TDbCursor {
  public:
    TJetCursor(const std::string& path, const std::string& sqlAnsi)
        : FReader([path,
                   sql = AnsiToUtf8(sqlAnsi)](TChildFrameWriter& out) { RunQuery(path, sql, out); },
                  kQuietLimit,
                  "The database file '" + path + "' is damaged and could not be read.") {
        TChildFrame frame;
        if (!FReader.Next(frame) || frame.Kind != 'C') {
            throw TDbError("The statement returned no rows.");
        }
        for (const std::string& name : frame.Items) {
            FNames.push_back(Utf8ToAnsi(name));
        }
    }

    const std::vector<std::string>& ColumnNames() const override { return FNames; }

    bool Fetch(std::vector<std::string>& values) override {
        TChildFrame frame;
        if (!FReader.Next(frame)) {
            return false;
        }
        if (frame.Kind != 'R' || frame.Items.size() != FNames.size()) {
            throw TDbError("The database reader sent a row that does not fit its columns.");
        }
        values.resize(FNames.size());
        for (size_t i = 0; i < FNames.size(); ++i) {
            values[i] = Utf8ToAnsi(frame.Items[i]);
        }
        return true;
    }

  private:
    TChildReader FReader;
    std::vector<std::string> FNames;
};

class TJetProvider : public TDbProvider {
  public:
    explicit TJetProvider(std::string path) : FPath(std::move(path)) {}

    std::unique_ptr<TDbCursor> Execute(const std::string& sql) override {
        return std::make_unique<TJetCursor>(FPath, sql);
    }

  private:
    std::string FPath;
};

} // namespace

std::shared_ptr<TDbProvider> OpenJetProvider(const TConnParams& params) {
    const std::string path = params.Find("Data Source").value_or("");
    if (auto lcid = params.Find("Locale Identifier")) {
        long value = 0;
        auto [end, ec] = std::from_chars(lcid->data(), lcid->data() + lcid->size(), value);
        if (ec != std::errc() || end != lcid->data() + lcid->size()) {
            throw TDbError("Multiple-step OLE DB operation generated errors. Check each OLE DB "
                           "status value, if available. No work was done.");
        }
    }
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(Utf8Path(path), ec)) {
        throw TDbError("Could not find file '" + path + "'.");
    }
    if (!std::ifstream(Utf8Path(path), std::ios::binary)) {
        throw TDbError("Cannot open the file '" + path +
                       "'. You need permission to read its data.");
    }

    TJetHeader header{};
    try {
        header = ReadJetHeaderFile(path);
    } catch (const std::exception&) {
        throw TDbError(BadFormat(path));
    }
    // A file without a password opens whatever password is given, as with Jet.
    if (!header.Password.empty()) {
        const std::string given = params.Find("Jet OLEDB:Database Password").value_or("");
        if (Utf8ToUtf16(given) != header.Password) {
            throw TDbError("Not a valid password.");
        }
    }

    TChildReader check([path](TChildFrameWriter&) { CheckOpens(path); }, kQuietLimit,
                       BadFormat(path));
    TChildFrame frame;
    while (check.Next(frame)) {
    }
    return std::make_shared<TJetProvider>(path);
}
