// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/db_connection.h"

#include "store/db/connection_string.h"
#include "store/db/db_provider.h"

#include <charconv>

namespace {
const char* const kNotFound =
    "Item cannot be found in the collection corresponding to the requested name or ordinal.";
}

TDbConnection::~TDbConnection() {
    Close();
}

void TDbConnection::Open() {
    if (FProvider) {
        return;
    }
    FProvider = OpenProvider(FConnectionString, FJetReaderPath);
}

void TDbConnection::Close() {
    FProvider.reset();
}

TDbQuery::TDbQuery(TDbConnection& connection) : FConnection(connection) {}

TDbQuery::~TDbQuery() {
    Close();
}

void TDbQuery::Open() {
    Close();
    if (!FConnection.FProvider) {
        throw TDbError("Operation is not allowed when the object is closed.");
    }
    FProvider = FConnection.FProvider;
    try {
        FCursor = FProvider->Execute(FSql);
        FEof = !FCursor->Fetch(FValues);
    } catch (...) {
        Close();
        throw;
    }
    FMoved = false;
}

void TDbQuery::First() {
    if (!FCursor) {
        throw TDbError("Operation is not allowed when the object is closed.");
    }
    if (FMoved) {
        throw TDbError("Rowset does not support fetching backward.");
    }
}

void TDbQuery::Next() {
    RequireRow();
    FMoved = true;
    FEof = !FCursor->Fetch(FValues);
}

void TDbQuery::Close() {
    FCursor.reset();
    FProvider.reset();
    FValues.clear();
    FEof = true;
    FMoved = false;
}

void TDbQuery::RequireRow() const {
    if (!FCursor) {
        throw TDbError("Operation is not allowed when the object is closed.");
    }
    if (FEof) {
        throw TDbError("Either BOF or EOF is True, or the current record has been deleted. "
                       "Requested operation requires a current record.");
    }
}

int TDbQuery::FieldCount() const {
    if (!FCursor) {
        throw TDbError("Operation is not allowed when the object is closed.");
    }
    return static_cast<int>(FCursor->ColumnNames().size());
}

std::string TDbQuery::FieldName(int i) const {
    if (i < 0 || i >= FieldCount()) {
        throw TDbError(kNotFound);
    }
    return FCursor->ColumnNames()[static_cast<size_t>(i)];
}

std::string TDbQuery::FieldText(int i) const {
    return FieldTextRef(i);
}

const std::string& TDbQuery::FieldTextRef(int i) const {
    if (i < 0 || i >= FieldCount()) {
        throw TDbError(kNotFound);
    }
    RequireRow();
    return FValues[static_cast<size_t>(i)];
}

int TDbQuery::IndexOf(std::string_view name) const {
    const auto& names = FCursor->ColumnNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (EqualsNoCase(names[i], name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string TDbQuery::FieldByNameText(std::string_view name) const {
    RequireRow();
    int i = IndexOf(name);
    if (i < 0) {
        throw TDbError(kNotFound);
    }
    return FValues[static_cast<size_t>(i)];
}

int64_t TDbQuery::FieldByNameInteger(std::string_view name) const {
    std::string text = FieldByNameText(name);
    size_t b = text.find_first_not_of(' ');
    size_t e = text.find_last_not_of(' ');
    int64_t value = 0;
    if (b != std::string::npos) {
        const char* first = text.data() + b;
        const char* last = text.data() + e + 1;
        if (*first == '+') {
            ++first;
        }
        auto [end, ec] = std::from_chars(first, last, value);
        if (ec == std::errc() && end == last) {
            return value;
        }
    }
    throw TDbError("Type mismatch: the value is not an integer.");
}
