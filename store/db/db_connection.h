// The database layer the loader talks to: a connection and forward-only queries on it.
// Every failure is a TDbError carrying the layer's message (never the connection string
// or a password).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/db/db_error.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TDbProvider;
class TDbCursor;

class TDbConnection {
  public:
    TDbConnection() = default;
    ~TDbConnection();
    TDbConnection(const TDbConnection&) = delete;
    TDbConnection& operator=(const TDbConnection&) = delete;

    // UTF-8. Jet (Provider=Microsoft.Jet.OLEDB.4.0), SQL Server (SQLOLEDB, SQLNCLI*,
    // MSOLEDBSQL*) or any ODBC string (Driver=, DSN=).
    void SetConnectionString(std::string text) { FConnectionString = std::move(text); }
    // The program that reads Jet files (store/db/jet_provider.h); a Jet string needs it.
    void SetJetReaderPath(std::string path) { FJetReaderPath = std::move(path); }
    void Open();
    void Close();
    bool Connected() const { return FProvider != nullptr; }

  private:
    friend class TDbQuery;
    std::string FConnectionString;
    std::string FJetReaderPath;
    std::shared_ptr<TDbProvider> FProvider;
};

class TDbQuery {
  public:
    explicit TDbQuery(TDbConnection& connection);
    ~TDbQuery();
    TDbQuery(const TDbQuery&) = delete;
    TDbQuery& operator=(const TDbQuery&) = delete;

    void SetSql(std::string sql) { FSql = std::move(sql); } // code page 936
    // Runs the statement and stands on the first row (or at the end when there is none).
    void Open();
    // Forward-only: valid only while still on the first row.
    void First();
    bool Eof() const { return FEof; }
    void Next();
    void Close();
    bool Active() const { return FCursor != nullptr; }

    // The current row. Texts are code page 936; names are matched without regard to ASCII case.
    int FieldCount() const;
    std::string FieldName(int i) const;
    std::string FieldText(int i) const;
    // As FieldText, without a copy: the text stays valid until the query moves or closes.
    const std::string& FieldTextRef(int i) const;
    std::string FieldByNameText(std::string_view name) const;
    int64_t FieldByNameInteger(std::string_view name) const;

  private:
    int IndexOf(std::string_view name) const;
    void RequireRow() const;

    TDbConnection& FConnection;
    std::string FSql;
    std::shared_ptr<TDbProvider> FProvider; // kept while the query is open
    std::unique_ptr<TDbCursor> FCursor;
    std::vector<std::string> FValues;
    bool FEof = true;
    bool FMoved = false;
};
