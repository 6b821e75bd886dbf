// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/poem_rows.h"

#include "store/db/connection_string.h"
#include "store/db/db_connection.h"
#include "store/sentence_split.h"
#include "store/text_cp936.h"
#include "store/text_trim.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace {

// Where each field of a record comes from in the current result; the names of a result do
// not change from row to row, so they are matched once.
struct TColumnMap {
    int Content = -1;
    // Per column, in column order: what it fills.
    enum class TRole : uint8_t { None, Title, Author, Dynasty, Fame, Readings };
    std::vector<TRole> Roles;
    bool HasFame = false;
};

TColumnMap MapColumns(const TDbQuery& query) {
    TColumnMap map;
    const int count = query.FieldCount();
    map.Roles.assign(static_cast<size_t>(std::max(count, 0)), TColumnMap::TRole::None);
    for (int i = 0; i < count; ++i) {
        const std::string name = UpperAscii(query.FieldName(i));
        auto& role = map.Roles[static_cast<size_t>(i)];
        if (name == "CONTENT" && map.Content < 0) {
            map.Content = i;
        }
        if (name == "TITLE") {
            role = TColumnMap::TRole::Title;
        } else if (name == "AUTHOR") {
            role = TColumnMap::TRole::Author;
        } else if (name == "DYNASTY") {
            role = TColumnMap::TRole::Dynasty;
        } else if (name == "FAME") {
            role = TColumnMap::TRole::Fame;
            map.HasFame = true;
        } else if (name == "READINGS") {
            role = TColumnMap::TRole::Readings;
        }
    }
    return map;
}

// A fame value as the table holds it; anything that is not a whole number reads as unknown (0).
int32_t ParseFame(std::string_view text) {
    const std::string_view trimmed = TrimSpaceAndControl(text);
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    if (first != last && *first == '+') {
        ++first;
    }
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || value <= 0) {
        return 0;
    }
    return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

} // namespace

void ReadPoemRows(TDbQuery& query, const std::string& displayNameAnsi, TPoemRows& rows,
                  const TRowProgress& afterRow) {
    query.First();
    TColumnMap map;
    bool mapped = false;
    // The fields of one row: views of the query's values, valid until the next row.
    std::string_view title;
    std::string_view author;
    std::string_view dynasty;
    std::string_view content;
    std::string_view readings;
    std::string contentByName; // only without a CONTENT column, for the layer's own error
    std::string generatedTitle;
    while (!query.Eof()) {
        if (!mapped) {
            map = MapColumns(query);
            rows.HasFame = rows.HasFame || map.HasFame;
            mapped = true;
        }
        title = {};
        author = {};
        dynasty = {};
        readings = {};
        int32_t fame = 0;
        // Without a CONTENT column the layer raises its own "not found" error.
        if (map.Content >= 0) {
            content = query.FieldTextRef(map.Content);
        } else {
            contentByName = query.FieldByNameText("CONTENT");
            content = contentByName;
        }
        for (size_t i = 0; i < map.Roles.size(); ++i) {
            const int column = static_cast<int>(i);
            switch (map.Roles[i]) {
            case TColumnMap::TRole::Title:
                title = query.FieldTextRef(column);
                break;
            case TColumnMap::TRole::Author:
                author = query.FieldTextRef(column);
                break;
            case TColumnMap::TRole::Dynasty:
                dynasty = TrimSpaceAndControl(query.FieldTextRef(column));
                break;
            case TColumnMap::TRole::Fame:
                fame = ParseFame(query.FieldTextRef(column));
                break;
            case TColumnMap::TRole::Readings:
                readings = query.FieldTextRef(column);
                break;
            case TColumnMap::TRole::None:
                break;
            }
        }
        const auto k = static_cast<int32_t>(rows.Poems.size());
        if (title.empty()) {
            generatedTitle = displayNameAnsi + std::to_string(k + 1);
            title = generatedTitle;
        }
        if (rows.Poems.AppendPoem(title, author, dynasty, content, fame, readings) &&
            rows.Prework) {
            rows.Prework->Feed(rows.Poems);
        }
        if (afterRow) {
            afterRow(static_cast<int32_t>(rows.Poems.size()));
        }
        query.Next();
    }
}

std::unique_ptr<TIndexParts> TPoemRows::FinishPrework() {
    if (!Prework) {
        return nullptr;
    }
    std::unique_ptr<TIndexParts> parts;
    try {
        parts = std::make_unique<TIndexParts>();
        if (!Prework->Finish(Poems, *parts)) {
            parts.reset();
        }
    } catch (...) {
        parts.reset(); // out of memory: the index does all the work itself
    }
    Prework.reset();
    return parts;
}

void ReadSourceRows(TDbConnection& connection, const TPoemSource& source, TPoemRows& rows,
                    const TRowProgress& afterRow, int64_t expectedRows) {
    // A count the server made up must not make us ask for more than a store could hold.
    constexpr int64_t kMostReserved = int64_t{1} << 22;
    if (expectedRows > 0) {
        rows.Poems.reserve(rows.Poems.size() +
                           static_cast<size_t>(std::min(expectedRows, kMostReserved)));
    }
    // A thread of its own pays where the index would take a noticeable time after the rows.
    constexpr int64_t kPreworkFromRows = 20000;
    if (expectedRows >= kPreworkFromRows && !rows.Prework && rows.Poems.empty()) {
        try {
            rows.Prework = std::make_unique<TIndexPrework>();
        } catch (...) {
            // No thread or no memory for one: the load goes on without it.
        }
    }
    TDbQuery query(connection);
    query.SetSql(RowsQuery(source));
    query.Open();
    ReadPoemRows(query, Utf8ToAnsi(source.DisplayNameUtf8), rows, afterRow);
    query.Close();
}
