// Writes Access 2000 (Jet 4) .mdb files: tables of Long Integer, Text and Memo columns,
// no indexes, optionally with a database password.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

enum class TJetColumnType { Long, Text, Memo };

struct TJetColumn {
    std::string Name; // UTF-8
    TJetColumnType Type;
    int TextSize = 255; // Text only: the most characters a value may have (1..255)
};

// nullopt = NULL; int32_t for Long columns, text for Text and Memo columns.
using TJetValue = std::optional<std::variant<int32_t, std::u16string>>;

struct TJetTable {
    std::string Name; // UTF-8
    std::vector<TJetColumn> Columns;
    std::vector<std::vector<TJetValue>> Rows;
};

struct TJetDatabase {
    std::vector<TJetTable> Tables;
    std::u16string Password; // empty = none; at most 20 characters
    // Days since 1899-12-30 (an OLE date); nullopt = now. Fix it for reproducible files.
    std::optional<double> CreationDate;
};

// The whole file in memory. Throws std::invalid_argument (with table, row and column) for
// data the format cannot hold, std::length_error for a file past the format's limits.
std::vector<unsigned char> BuildJetImage(const TJetDatabase& db);

// Builds the file and writes it to path, replacing it only once the file is complete.
// Throws as BuildJetImage, and std::runtime_error when the file cannot be written.
void WriteJetFile(const TJetDatabase& db, const std::string& path);
