// What each provider offers the connection and query classes: run one statement and hand
// its rows out forward-only. Text comes out in code page 936; a NULL reads as empty text.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

class TDbCursor {
  public:
    virtual ~TDbCursor() = default;
    // Column names in code page 936, in the order of the result.
    virtual const std::vector<std::string>& ColumnNames() const = 0;
    // Moves to the next row and fills values (one per column); false when none is left.
    // Throws TDbError when the row cannot be read.
    virtual bool Fetch(std::vector<std::string>& values) = 0;
};

class TDbProvider {
  public:
    virtual ~TDbProvider() = default;
    // Runs a statement (code page 936 text). Throws TDbError on a bad statement or a table
    // or column that does not exist.
    virtual std::unique_ptr<TDbCursor> Execute(const std::string& sql) = 0;
};

// Opens the provider a connection string names (a Jet file through the reader program at
// jetReaderPath). Throws TDbError on any failure.
std::shared_ptr<TDbProvider> OpenProvider(const std::string& connectionString,
                                          const std::string& jetReaderPath);
