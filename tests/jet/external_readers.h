// Runs the independent readers (mdbtools' command lines and mdb-reader under node) on files
// the writer made, and states what they should find.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "jet/jet_writer.h"

#include <string>
#include <vector>

struct TRunResult {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs a shell command line, capturing its output and error output.
TRunResult RunShell(const std::string& command);

// Single-quotes an argument for the shell.
std::string ShellQuote(const std::string& text);

std::string Utf8(const std::u16string& text);

// The database as mdbmake's JSON input (the password included).
std::string DatabaseJson(const TJetDatabase& db);

// A table's rows as mdb-export prints them, every value as text.
std::vector<std::vector<std::string>> MdbExportRows(const std::string& mdb,
                                                    const std::string& table, TRunResult& run);

// What mdbtools should print for a table's rows (NULL and "" both print as nothing).
std::vector<std::vector<std::string>> ExpectedTextRows(const TJetTable& table);

// Runs one SQL statement through mdb-sql; the rows, values split.
std::vector<std::vector<std::string>> MdbSqlRows(const std::string& mdb, const std::string& sql,
                                                 TRunResult& run);

// True when stderr of an mdbtools command reports a damaged file.
bool MdbToolsComplained(const std::string& err);

// Checks file against json with mdb-reader; Status 0 when all matches, else the differences
// in Err. Empty Out and Status -1 when node or mdb-reader is missing.
// A non-empty password replaces the one in the JSON.
TRunResult CheckWithMdbReader(const std::string& mdb, const std::string& jsonFile,
                              const std::string& password = "");
