#include "store/db/jet_provider.h"

#include "jet/jet_header.h"
#include "store/db/db_error.h"
#include "store/text_cp936.h"

#include <QString>
#include <charconv>
#include <filesystem>
#include <mdbsql.h>
#include <mdbtools.h>

namespace {

// Room for one value of a row; memo texts longer than this would be cut short.
constexpr size_t kBindSize = 1u << 20;

std::u16string Utf8ToUtf16(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdU16String();
}

std::filesystem::path Utf8Path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

class TJetCursor : public TDbCursor {
  public:
    TJetCursor(MdbHandle* mdb, const std::string& sqlAnsi) : FSql(mdb_sql_init()) {
        FSql->mdb = mdb;
        const std::string text = AnsiToUtf8(sqlAnsi);
        if (mdb_sql_run_query(FSql, text.c_str()) == nullptr || mdb_sql_has_error(FSql) ||
            FSql->cur_table == nullptr) {
            std::string message = mdb_sql_has_error(FSql) ? mdb_sql_last_error(FSql)
                                                          : "The statement could not be run.";
            Release();
            throw TDbError(message);
        }
        for (unsigned i = 0; i < FSql->num_columns; ++i) {
            auto* col = static_cast<MdbSQLColumn*>(g_ptr_array_index(FSql->columns, i));
            FNames.push_back(Utf8ToAnsi(col->name != nullptr ? col->name : ""));
        }
    }

    ~TJetCursor() override { Release(); }

    const std::vector<std::string>& ColumnNames() const override { return FNames; }

    bool Fetch(std::vector<std::string>& values) override {
        if (!mdb_sql_fetch_row(FSql, FSql->cur_table)) {
            return false;
        }
        values.resize(FNames.size());
        for (size_t i = 0; i < FNames.size(); ++i) {
            // A NULL comes bound as the empty string.
            const char* v = i < FSql->bound_values->len
                                ? static_cast<const char*>(
                                      g_ptr_array_index(FSql->bound_values, static_cast<guint>(i)))
                                : nullptr;
            values[i] = v != nullptr ? Utf8ToAnsi(v) : std::string();
        }
        return true;
    }

  private:
    void Release() {
        if (FSql != nullptr) {
            FSql->mdb = nullptr; // the handle belongs to the provider
            mdb_sql_exit(FSql);  // frees the object itself
            FSql = nullptr;
        }
    }

    MdbSQL* FSql;
    std::vector<std::string> FNames;
};

class TJetProvider : public TDbProvider {
  public:
    explicit TJetProvider(MdbHandle* mdb) : FMdb(mdb) {}
    ~TJetProvider() override { mdb_close(FMdb); }

    std::unique_ptr<TDbCursor> Execute(const std::string& sql) override {
        return std::make_unique<TJetCursor>(FMdb, sql);
    }

  private:
    MdbHandle* FMdb;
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

    TJetHeader header{};
    try {
        header = ReadJetHeaderFile(path);
    } catch (const std::exception&) {
        throw TDbError("Unrecognized database format '" + path + "'.");
    }
    // A file without a password opens whatever password is given, as with Jet.
    if (!header.Password.empty()) {
        const std::string given = params.Find("Jet OLEDB:Database Password").value_or("");
        if (Utf8ToUtf16(given) != header.Password) {
            throw TDbError("Not a valid password.");
        }
    }

    MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (mdb == nullptr) {
        throw TDbError("Unrecognized database format '" + path + "'.");
    }
    mdb_set_bind_size(mdb, kBindSize);
    return std::make_shared<TJetProvider>(mdb);
}
