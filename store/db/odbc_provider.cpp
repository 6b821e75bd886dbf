// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/odbc_provider.h"

#include "store/db/connection_string.h"
#include "store/db/db_error.h"
#include "store/text_cp936.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <sql.h>
#include <sqlext.h>
#include <unicode/uchar.h>
#include <utility>

namespace {

// Driver messages may echo parts of the connection string; take out every value that
// could be a secret before the text leaves the layer.
class TSecretScrubber {
  public:
    explicit TSecretScrubber(const std::string& connectionString) {
        FSecrets.push_back(connectionString);
        try {
            const TConnParams params = TConnParams::Parse(connectionString);
            for (const auto& item : params.Items()) {
                if (EqualsNoCase(item.Key, "PWD") || EqualsNoCase(item.Key, "Password")) {
                    AddSecret(item.Value);
                }
            }
        } catch (const TDbError&) {
            // Not splittable: only the whole string is known.
        }
    }

    // A driver that splits the string its own way may echo a piece of a password (the part
    // before a ';' of a braced value, say): the pieces go too, unless too short to matter.
    void AddSecret(const std::string& value) {
        FSecrets.push_back(value);
        size_t start = 0;
        while (start <= value.size()) {
            size_t end = value.find_first_of(";{}= ", start);
            if (end == std::string::npos) {
                end = value.size();
            }
            if (end - start >= 4 && end - start < value.size()) {
                FSecrets.push_back(value.substr(start, end - start));
            }
            start = end + 1;
        }
        // Longest first, so that a piece never breaks up the whole before it is replaced.
        std::sort(FSecrets.begin(), FSecrets.end(),
                  [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    }

    std::string Clean(const std::u16string& message) const {
        std::u16string_view trimmed = message;
        while (!trimmed.empty() && u_isUWhiteSpace(trimmed.front())) {
            trimmed.remove_prefix(1);
        }
        while (!trimmed.empty() && u_isUWhiteSpace(trimmed.back())) {
            trimmed.remove_suffix(1);
        }
        // UTF-8 is self-synchronising: a secret's bytes found in the text are whole characters.
        std::string text = trimmed.empty() ? "Unknown database error" : WideToUtf8(trimmed);
        for (const std::string& secret : FSecrets) {
            if (secret.empty()) {
                continue;
            }
            for (size_t at = text.find(secret); at != std::string::npos;
                 at = text.find(secret, at + 3)) {
                text.replace(at, secret.size(), "***");
            }
        }
        return text;
    }

  private:
    std::vector<std::string> FSecrets;
};

// unixODBC looks a data source up by the DSN (or FILEDSN) value as written, braces and all:
// give it that value first and without braces where none are needed, so that
// "UID=x;DSN={poems}" finds the data source "poems" as the layer reads the string.
std::string ForDriverManager(const std::string& odbc) {
    TConnParams params;
    try {
        params = TConnParams::Parse(odbc);
    } catch (const TDbError&) {
        return odbc;
    }
    if (params.Has("DRIVER")) {
        return odbc;
    }
    const char* lead = params.Has("FILEDSN") ? "FILEDSN" : "DSN";
    const auto value = params.Find(lead);
    if (!value) {
        return odbc;
    }
    std::string out = std::string(lead) + "=" + OdbcConnValue(*value);
    for (const auto& item : params.Items()) {
        if (!EqualsNoCase(item.Key, lead)) {
            out += ";" + item.Key + "=" + OdbcConnValue(item.Value);
        }
    }
    return out;
}

// psqlODBC reads a whole result into memory before it hands out the first row, unless told
// to read through a server cursor: then rows come while the rest are still on their way
// (the remote load's progress moves from the start, and memory stays flat). A string that
// names the driver and says nothing about it gets that, in blocks of kPsqlFetchRows.
constexpr int kPsqlFetchRows = 4000;

// The string's settings and its driver's name in upper case; nothing when it does not parse
// (then it is passed on as it is, and the driver manager says what is wrong with it).
std::optional<std::pair<TConnParams, std::string>> ParamsAndDriver(const std::string& odbc) {
    try {
        TConnParams params = TConnParams::Parse(odbc);
        std::string driver = UpperAscii(params.Find("DRIVER").value_or(""));
        return std::make_pair(std::move(params), std::move(driver));
    } catch (const TDbError&) {
        return std::nullopt;
    }
}

// The string with a ';' at its end, ready for one more setting.
std::string Terminated(const std::string& odbc) {
    return odbc.empty() || odbc.back() == ';' ? odbc : odbc + ";";
}

std::string WithPsqlStreaming(const std::string& odbc) {
    const auto parsed = ParamsAndDriver(odbc);
    if (!parsed) {
        return odbc;
    }
    const auto& [params, driver] = *parsed;
    const bool psql = driver.find("POSTGRESQL") != std::string::npos ||
                      driver.find("PSQLODBC") != std::string::npos;
    if (!psql || params.Has("UseDeclareFetch") || params.Has("B6")) {
        return odbc;
    }
    std::string out = Terminated(odbc) + "UseDeclareFetch=1;";
    if (!params.Has("Fetch") && !params.Has("A7")) {
        out += "Fetch=" + std::to_string(kPsqlFetchRows) + ";";
    }
    return out;
}

// While another process writes to an SQLite file, SQLite keeps readers waiting, and the
// SQLite driver's own default wait is 100 s per statement. A string that names that driver
// and sets no Timeout of its own waits half the connection time-out per statement instead:
// the driver's statement while it connects and the schema read after it then end within the
// time-out, and the file fails to connect like an unreachable server.
std::string WithSqliteTimeout(const std::string& odbc, int loginTimeoutSeconds) {
    const auto parsed = ParamsAndDriver(odbc);
    if (!parsed) {
        return odbc;
    }
    const auto& [params, driver] = *parsed;
    if (driver.find("SQLITE") == std::string::npos || params.Has("Timeout") ||
        loginTimeoutSeconds <= 0) {
        return odbc;
    }
    return Terminated(odbc) + "Timeout=" + std::to_string(int64_t{loginTimeoutSeconds} * 500) + ";";
}

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters are UTF-16");

// Rows asked for in one fetch, and the room bound for one value (in UTF-16 units, with the
// terminator). Longer values are read whole with SQLGetData.
constexpr SQLULEN kRowsPerBlock = 512;
constexpr SQLLEN kMaxBoundUnits = 1024;
constexpr SQLLEN kMinBoundUnits = 32;

bool Ok(SQLRETURN r) {
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

SQLWCHAR* WidePtr(std::u16string& text) {
    return reinterpret_cast<SQLWCHAR*>(text.data());
}

// The driver's diagnostic messages, one after another, then what failed.
std::u16string Diagnostics(SQLSMALLINT type, SQLHANDLE handle, const char16_t* what) {
    std::u16string out;
    for (SQLSMALLINT i = 1; i < 20; ++i) {
        SQLWCHAR state[6];
        SQLINTEGER native = 0;
        SQLWCHAR message[1024];
        SQLSMALLINT length = 0;
        const SQLRETURN r = SQLGetDiagRecW(type, handle, i, state, &native, message,
                                           static_cast<SQLSMALLINT>(std::size(message)), &length);
        if (!Ok(r)) {
            break;
        }
        const auto units = std::min<size_t>(static_cast<size_t>(std::max<SQLSMALLINT>(length, 0)),
                                            std::size(message) - 1);
        if (!out.empty()) {
            out += u' ';
        }
        out.append(reinterpret_cast<const char16_t*>(message), units);
    }
    if (!out.empty()) {
        out += u' ';
    }
    return out + what;
}

// SQLite opens any file without reading it, so a damaged file, or an empty one (which SQLite
// takes for a new database), would fail only at the first statement, after the connection
// was reported as made. Reading the schema now makes such a file fail to connect.
void CheckSqliteFile(SQLHDBC dbc, const TSecretScrubber& scrubber) {
    SQLCHAR name[64] = {};
    SQLSMALLINT length = 0;
    if (!Ok(SQLGetInfo(dbc, SQL_DBMS_NAME, name, sizeof name, &length)) ||
        std::string(reinterpret_cast<const char*>(name)) != "SQLite") {
        return;
    }
    SQLHSTMT st = SQL_NULL_HSTMT;
    if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st))) {
        throw TDbError(scrubber.Clean(Diagnostics(SQL_HANDLE_DBC, dbc, u"Unable to connect")));
    }
    std::string sql = "SELECT COUNT(*) FROM sqlite_master";
    SQLBIGINT tables = 0;
    SQLLEN indicator = 0;
    const bool read = Ok(SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS)) &&
                      Ok(SQLFetch(st)) &&
                      Ok(SQLGetData(st, 1, SQL_C_SBIGINT, &tables, 0, &indicator));
    const std::u16string why = read ? u"" : Diagnostics(SQL_HANDLE_STMT, st, u"Unable to connect");
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    if (!read) {
        throw TDbError(scrubber.Clean(why));
    }
    if (tables == 0) {
        throw TDbError("Unable to connect: the SQLite database file holds no table.");
    }
}

// The handles of one connection; statements keep it alive while they are open.
struct TOdbcHandles {
    SQLHENV Env = SQL_NULL_HENV;
    SQLHDBC Dbc = SQL_NULL_HDBC;
    bool Connected = false;
    // What the driver allows of SQLGetData (SQL_GETDATA_EXTENSIONS).
    bool GetDataBound = false;
    bool GetDataBlock = false;

    ~TOdbcHandles() {
        if (Connected) {
            SQLDisconnect(Dbc);
        }
        if (Dbc != SQL_NULL_HDBC) {
            SQLFreeHandle(SQL_HANDLE_DBC, Dbc);
        }
        if (Env != SQL_NULL_HENV) {
            SQLFreeHandle(SQL_HANDLE_ENV, Env);
        }
    }
};

// One bound column: a value of up to Units UTF-16 units for each row of a block.
struct TBoundColumn {
    SQLLEN Units = 0;
    std::vector<SQLWCHAR> Data;
    std::vector<SQLLEN> Lengths;
};

// A result read in blocks of rows into bound buffers. How it reads depends on the driver:
// - SQLGetData allowed in a block (SQL_GD_BLOCK): blocks of kRowsPerBlock rows; a value
//   longer than its buffer is read again whole, positioned on its row;
// - SQLGetData allowed on bound columns only: one row per fetch, bound, completed likewise;
// - neither: one row per fetch, every value through SQLGetData.
class TOdbcCursor : public TDbCursor {
  public:
    TOdbcCursor(std::shared_ptr<TOdbcHandles> handles, const TSecretScrubber& scrubber,
                const std::string& sqlAnsi, bool forceRowByRow)
        : FHandles(std::move(handles)), FScrubber(scrubber) {
        if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, FHandles->Dbc, &FStmt))) {
            FStmt = SQL_NULL_HSTMT;
            Throw(SQL_HANDLE_DBC, FHandles->Dbc, u"Unable to allocate statement");
        }
        FBound = !forceRowByRow && FHandles->GetDataBound;
        SQLULEN rows = FBound && FHandles->GetDataBlock ? kRowsPerBlock : 1;
        if (rows > 1) {
            // The driver may refuse blocks, or give fewer rows per block than asked; a size
            // it will not tell is not trusted.
            SQLULEN granted = 1;
            if (Ok(SQLSetStmtAttr(FStmt, SQL_ATTR_ROW_ARRAY_SIZE,
                                  reinterpret_cast<SQLPOINTER>(rows), 0)) &&
                Ok(SQLGetStmtAttr(FStmt, SQL_ATTR_ROW_ARRAY_SIZE, &granted, 0, nullptr))) {
                rows = std::max<SQLULEN>(granted, 1);
            } else {
                rows = 1;
            }
        }
        FStatus.assign(rows, SQL_ROW_SUCCESS);
        SQLSetStmtAttr(FStmt, SQL_ATTR_ROW_STATUS_PTR, FStatus.data(), 0);
        // Without the count of rows fetched a block would read as empty: a driver that will
        // not keep it is read one row at a time, which needs no count.
        if (rows > 1 && !Ok(SQLSetStmtAttr(FStmt, SQL_ATTR_ROWS_FETCHED_PTR, &FFetched, 0))) {
            rows = 1;
        }
        if (rows == 1 && FStatus.size() != 1) {
            if (!Ok(SQLSetStmtAttr(FStmt, SQL_ATTR_ROW_ARRAY_SIZE,
                                   reinterpret_cast<SQLPOINTER>(SQLULEN{1}), 0))) {
                Throw(SQL_HANDLE_STMT, FStmt, u"Unable to read rows one by one");
            }
            FStatus.assign(1, SQL_ROW_SUCCESS);
            SQLSetStmtAttr(FStmt, SQL_ATTR_ROW_STATUS_PTR, FStatus.data(), 0);
        } else if (rows == 1) {
            SQLSetStmtAttr(FStmt, SQL_ATTR_ROWS_FETCHED_PTR, &FFetched, 0);
        }
        FRowsPerBlock = rows;

        std::u16string sql = AnsiToWide(sqlAnsi);
        const SQLRETURN r =
            SQLExecDirectW(FStmt, WidePtr(sql), static_cast<SQLINTEGER>(sql.size()));
        if (!Ok(r) && r != SQL_NO_DATA) {
            Throw(SQL_HANDLE_STMT, FStmt, u"Unable to execute statement");
        }
        SQLSMALLINT columns = 0;
        if (!Ok(SQLNumResultCols(FStmt, &columns)) || columns <= 0) {
            throw TDbError("The statement returned no rows.");
        }
        FColumns.resize(static_cast<size_t>(columns));
        for (SQLUSMALLINT i = 0; i < static_cast<SQLUSMALLINT>(columns); ++i) {
            SQLWCHAR name[256];
            SQLSMALLINT nameLength = 0;
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            if (!Ok(SQLDescribeColW(FStmt, static_cast<SQLUSMALLINT>(i + 1), name,
                                    static_cast<SQLSMALLINT>(std::size(name)), &nameLength, &type,
                                    &size, &digits, &nullable))) {
                Throw(SQL_HANDLE_STMT, FStmt, u"Unable to describe the result");
            }
            const auto units = std::min<size_t>(
                static_cast<size_t>(std::max<SQLSMALLINT>(nameLength, 0)), std::size(name) - 1);
            FNames.push_back(
                WideToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(name), units)));
            if (FBound) {
                TBoundColumn& col = FColumns[i];
                // A declared size is a hint only (SQLite keeps any length in any column).
                col.Units = size > 0 && size < static_cast<SQLULEN>(kMaxBoundUnits)
                                ? std::max<SQLLEN>(static_cast<SQLLEN>(size) + 1, kMinBoundUnits)
                                : kMaxBoundUnits;
                col.Data.resize(static_cast<size_t>(col.Units) * FRowsPerBlock);
                col.Lengths.resize(FRowsPerBlock);
                if (!Ok(SQLBindCol(
                        FStmt, static_cast<SQLUSMALLINT>(i + 1), SQL_C_WCHAR, col.Data.data(),
                        col.Units * static_cast<SQLLEN>(sizeof(SQLWCHAR)), col.Lengths.data()))) {
                    Throw(SQL_HANDLE_STMT, FStmt, u"Unable to bind a column");
                }
            }
        }
    }

    ~TOdbcCursor() override {
        if (FStmt != SQL_NULL_HSTMT) {
            SQLFreeHandle(SQL_HANDLE_STMT, FStmt);
        }
    }

    const std::vector<std::string>& ColumnNames() const override { return FNames; }

    bool Fetch(std::vector<std::string>& values) override {
        for (;;) {
            if (FRow < FFetched) {
                const SQLULEN row = FRow++;
                if (FStatus[row] == SQL_ROW_NOROW || FStatus[row] == SQL_ROW_DELETED) {
                    continue;
                }
                if (FStatus[row] == SQL_ROW_ERROR) {
                    Throw(SQL_HANDLE_STMT, FStmt, u"Unable to fetch next");
                }
                ReadRow(row, values);
                return true;
            }
            if (FEnd) {
                return false;
            }
            FRow = 0;
            FFetched = 0;
            std::fill(FStatus.begin(), FStatus.end(), static_cast<SQLUSMALLINT>(SQL_ROW_SUCCESS));
            const SQLRETURN r = SQLFetch(FStmt);
            if (r == SQL_NO_DATA) {
                FEnd = true;
                return false;
            }
            if (!Ok(r)) {
                Throw(SQL_HANDLE_STMT, FStmt, u"Unable to fetch next");
            }
            if (FRowsPerBlock == 1) {
                FFetched = 1; // some drivers leave the count alone for single rows
            }
        }
    }

  private:
    [[noreturn]] void Throw(SQLSMALLINT type, SQLHANDLE handle, const char16_t* what) const {
        throw TDbError(FScrubber.Clean(Diagnostics(type, handle, what)));
    }

    void ReadRow(SQLULEN row, std::vector<std::string>& values) {
        values.resize(FNames.size());
        for (size_t i = 0; i < FNames.size(); ++i) {
            const auto column = static_cast<SQLUSMALLINT>(i + 1);
            if (!FBound) {
                WideToAnsi(GetData(column), values[i]);
                continue;
            }
            const TBoundColumn& col = FColumns[i];
            const SQLLEN length = col.Lengths[row];
            if (length == SQL_NULL_DATA) {
                values[i].clear();
            } else if (length == SQL_NO_TOTAL ||
                       length > (col.Units - 1) * static_cast<SQLLEN>(sizeof(SQLWCHAR))) {
                // Cut short by the buffer: read the value again, whole.
                if (FRowsPerBlock > 1 && !Ok(SQLSetPos(FStmt, static_cast<SQLSETPOSIROW>(row + 1),
                                                       SQL_POSITION, SQL_LOCK_NO_CHANGE))) {
                    Throw(SQL_HANDLE_STMT, FStmt, u"Unable to fetch next");
                }
                WideToAnsi(GetData(column), values[i]);
            } else {
                const SQLWCHAR* data =
                    col.Data.data() + static_cast<size_t>(col.Units) * static_cast<size_t>(row);
                // Into the value's own string: its room is reused from row to row.
                WideToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(data),
                                               static_cast<size_t>(length) / sizeof(SQLWCHAR)),
                           values[i]);
            }
        }
    }

    // The whole value of a column of the current row; a NULL as empty text.
    std::u16string GetData(SQLUSMALLINT column) {
        std::u16string out;
        SQLWCHAR chunk[4096];
        for (;;) {
            SQLLEN length = 0;
            const SQLRETURN r =
                SQLGetData(FStmt, column, SQL_C_WCHAR, chunk, sizeof chunk, &length);
            if (r == SQL_NO_DATA) {
                return out;
            }
            if (!Ok(r)) {
                Throw(SQL_HANDLE_STMT, FStmt, u"Unable to fetch next");
            }
            if (length == SQL_NULL_DATA) {
                return {};
            }
            const size_t room = std::size(chunk) - 1;
            const bool more =
                length == SQL_NO_TOTAL || static_cast<size_t>(length) / sizeof(SQLWCHAR) > room;
            const size_t units = more ? room : static_cast<size_t>(length) / sizeof(SQLWCHAR);
            out.append(reinterpret_cast<const char16_t*>(chunk), units);
            if (!more) {
                return out;
            }
        }
    }

    std::shared_ptr<TOdbcHandles> FHandles;
    const TSecretScrubber& FScrubber;
    SQLHSTMT FStmt = SQL_NULL_HSTMT;
    bool FBound = false;
    SQLULEN FRowsPerBlock = 1;
    std::vector<TBoundColumn> FColumns;
    std::vector<SQLUSMALLINT> FStatus;
    SQLULEN FFetched = 0;
    SQLULEN FRow = 0;
    bool FEnd = false;
    std::vector<std::string> FNames;
};

class TOdbcProvider : public TDbProvider {
  public:
    TOdbcProvider(const std::string& connectionString, int loginTimeoutSeconds, bool rowByRow)
        : FScrubber(connectionString), FHandles(std::make_shared<TOdbcHandles>()),
          FRowByRow(rowByRow) {
        TOdbcHandles& h = *FHandles;
        if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.Env))) {
            h.Env = SQL_NULL_HENV;
            throw TDbError("The ODBC driver manager cannot be used.");
        }
        SQLSetEnvAttr(h.Env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!Ok(SQLAllocHandle(SQL_HANDLE_DBC, h.Env, &h.Dbc))) {
            h.Dbc = SQL_NULL_HDBC;
            throw TDbError(
                FScrubber.Clean(Diagnostics(SQL_HANDLE_ENV, h.Env, u"Unable to connect")));
        }
        const auto seconds =
            reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(std::max(loginTimeoutSeconds, 0)));
        SQLSetConnectAttr(h.Dbc, SQL_ATTR_LOGIN_TIMEOUT, seconds, 0);
        SQLSetConnectAttr(h.Dbc, SQL_ATTR_CONNECTION_TIMEOUT, seconds, 0);
        SQLSetConnectAttr(h.Dbc, SQL_ATTR_ACCESS_MODE,
                          reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
        // The narrow call, in UTF-8: driver managers narrow a wide string character by
        // character for drivers without wide calls, which breaks non-ASCII paths.
        std::string text = OdbcDriverString(connectionString, loginTimeoutSeconds);
        // The call takes the string's length as a 16-bit number.
        if (text.size() > static_cast<size_t>(std::numeric_limits<SQLSMALLINT>::max())) {
            throw TDbError("Unable to connect: the connection string is too long.");
        }
        SQLCHAR out[1024];
        SQLSMALLINT outLength = 0;
        const SQLRETURN r = SQLDriverConnect(
            h.Dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
            static_cast<SQLSMALLINT>(text.size()), out, static_cast<SQLSMALLINT>(std::size(out)),
            &outLength, SQL_DRIVER_NOPROMPT);
        if (!Ok(r)) {
            throw TDbError(
                FScrubber.Clean(Diagnostics(SQL_HANDLE_DBC, h.Dbc, u"Unable to connect")));
        }
        h.Connected = true;
        CheckSqliteFile(h.Dbc, FScrubber);
        SQLUINTEGER getData = 0;
        if (Ok(SQLGetInfo(h.Dbc, SQL_GETDATA_EXTENSIONS, &getData, sizeof getData, nullptr))) {
            h.GetDataBound = (getData & SQL_GD_BOUND) != 0;
            h.GetDataBlock = (getData & SQL_GD_BLOCK) != 0;
        }
        // Completing a long value in a block needs positioning on its row.
        SQLUINTEGER positioning = 0;
        if (!Ok(SQLGetInfo(h.Dbc, SQL_POS_OPERATIONS, &positioning, sizeof positioning, nullptr)) ||
            (positioning & SQL_POS_POSITION) == 0) {
            h.GetDataBlock = false;
        }
    }

    std::unique_ptr<TDbCursor> Execute(const std::string& sql) override {
        return std::make_unique<TOdbcCursor>(FHandles, FScrubber, sql, FRowByRow);
    }

  private:
    TSecretScrubber FScrubber;
    std::shared_ptr<TOdbcHandles> FHandles;
    bool FRowByRow;
};

} // namespace

std::string OdbcDriverString(const std::string& connectionString, int loginTimeoutSeconds) {
    return WithSqliteTimeout(WithPsqlStreaming(ForDriverManager(connectionString)),
                             loginTimeoutSeconds);
}

std::shared_ptr<TDbProvider> OpenOdbcProvider(const std::string& odbcConnectionString,
                                              int loginTimeoutSeconds, TOdbcFetch fetch) {
    return std::make_shared<TOdbcProvider>(odbcConnectionString, loginTimeoutSeconds,
                                           fetch == TOdbcFetch::RowByRow);
}
