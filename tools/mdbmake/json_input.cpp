// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/mdbmake/json_input.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

std::string Item(const std::string& where, qsizetype index) {
    return where + "[" + std::to_string(index) + "]";
}

QString RequiredString(const QJsonObject& obj, const char* key, const std::string& where) {
    const QJsonValue v = obj.value(QLatin1String(key));
    if (!v.isString()) {
        Fail(where, std::string("\"") + key + "\" must be a string");
    }
    return v.toString();
}

QJsonArray RequiredArray(const QJsonObject& obj, const char* key, const std::string& where) {
    const QJsonValue v = obj.value(QLatin1String(key));
    if (!v.isArray()) {
        Fail(where, std::string("\"") + key + "\" must be an array");
    }
    return v.toArray();
}

TJetColumn ParseColumn(const QJsonValue& value, const std::string& where) {
    if (!value.isObject()) {
        Fail(where, "a column must be an object with \"name\" and \"type\"");
    }
    const QJsonObject obj = value.toObject();
    TJetColumn col{RequiredString(obj, "name", where).toStdString(), TJetColumnType::Long};
    const QString type = RequiredString(obj, "type", where).toLower();
    if (type == u"long") {
        col.Type = TJetColumnType::Long;
    } else if (type == u"text") {
        col.Type = TJetColumnType::Text;
    } else if (type == u"memo") {
        col.Type = TJetColumnType::Memo;
    } else {
        Fail(where, "unknown column type \"" + type.toStdString() + "\" (long, text or memo)");
    }
    if (obj.contains(QLatin1String("size"))) {
        const double size = obj.value(QLatin1String("size")).toDouble(-1);
        if (col.Type != TJetColumnType::Text) {
            Fail(where, "\"size\" is only for text columns");
        }
        if (size != std::floor(size) || size < 1 || size > 255) {
            Fail(where, "\"size\" must be a whole number from 1 to 255");
        }
        col.TextSize = static_cast<int>(size);
    }
    return col;
}

TJetValue ParseValue(const QJsonValue& value, TJetColumnType type, const std::string& where) {
    if (value.isNull()) {
        return std::nullopt;
    }
    if (type == TJetColumnType::Long) {
        if (!value.isDouble()) {
            Fail(where, "a long column needs a whole number or null");
        }
        const double d = value.toDouble();
        if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) {
            Fail(where, "a long column holds whole numbers from -2147483648 to 2147483647");
        }
        return static_cast<int32_t>(d);
    }
    if (!value.isString()) {
        Fail(where, std::string("a ") + (type == TJetColumnType::Text ? "text" : "memo") +
                        " column needs a string or null");
    }
    return value.toString().toStdU16String();
}

TJetTable ParseTable(const QJsonValue& value, const std::string& where) {
    if (!value.isObject()) {
        Fail(where, "a table must be an object with \"name\", \"columns\" and \"rows\"");
    }
    const QJsonObject obj = value.toObject();
    TJetTable table;
    table.Name = RequiredString(obj, "name", where).toStdString();
    const QJsonArray columns = RequiredArray(obj, "columns", where);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        table.Columns.push_back(ParseColumn(columns.at(i), Item(where + ".columns", i)));
    }
    if (!obj.contains(QLatin1String("rows"))) {
        return table; // an empty table
    }
    const QJsonArray rows = RequiredArray(obj, "rows", where);
    table.Rows.reserve(static_cast<std::size_t>(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const std::string rowWhere = Item(where + ".rows", r);
        const QJsonValue rowValue = rows.at(r);
        if (!rowValue.isArray()) {
            Fail(rowWhere, "a row must be an array of values");
        }
        const QJsonArray row = rowValue.toArray();
        if (static_cast<std::size_t>(row.size()) != table.Columns.size()) {
            Fail(rowWhere, "has " + std::to_string(row.size()) + " values for " +
                               std::to_string(table.Columns.size()) + " columns");
        }
        std::vector<TJetValue> values;
        values.reserve(table.Columns.size());
        for (qsizetype c = 0; c < row.size(); ++c) {
            values.push_back(ParseValue(row.at(c), table.Columns[static_cast<std::size_t>(c)].Type,
                                        Item(rowWhere, c)));
        }
        table.Rows.push_back(std::move(values));
    }
    return table;
}

} // namespace

TJetDatabase ParseDatabaseJson(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        throw std::runtime_error("not valid JSON at byte " + std::to_string(error.offset) + ": " +
                                 error.errorString().toStdString());
    }
    if (!doc.isObject()) {
        throw std::runtime_error("the JSON must be an object with a \"tables\" array");
    }
    const QJsonObject root = doc.object();
    TJetDatabase db;
    if (root.contains(QLatin1String("password"))) {
        const QJsonValue pw = root.value(QLatin1String("password"));
        if (!pw.isString() && !pw.isNull()) {
            throw std::runtime_error("\"password\" must be a string");
        }
        db.Password = pw.toString().toStdU16String();
    }
    const QJsonArray tables = RequiredArray(root, "tables", "the JSON");
    for (qsizetype i = 0; i < tables.size(); ++i) {
        db.Tables.push_back(ParseTable(tables.at(i), Item("tables", i)));
    }
    return db;
}
