// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/jet/external_readers.h"

#include "store/db/child_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == sep) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

constexpr char kFieldSep = '\x1f';
constexpr char kRowSep = '\x1e';

} // namespace

TRunResult RunShell(const std::string& command) {
    const TProcessOutput out = RunProcess({"sh", "-c", command});
    return {out.ExitCode, out.Out, out.Err};
}

std::string ShellQuote(const std::string& text) {
    std::string q = "'";
    for (char c : text) {
        if (c == '\'') {
            q += "'\\''";
        } else {
            q += c;
        }
    }
    return q + "'";
}

namespace {

// Not QString::fromStdU16String: that drops a leading U+FEFF, which the tests keep on purpose.
QString ToQString(const std::u16string& text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

} // namespace

std::string Utf8(const std::u16string& text) {
    return ToQString(text).toStdString();
}

std::string DatabaseJson(const TJetDatabase& db) {
    QJsonArray tables;
    for (const TJetTable& t : db.Tables) {
        QJsonArray columns;
        for (const TJetColumn& c : t.Columns) {
            QJsonObject col{{"name", QString::fromStdString(c.Name)}};
            switch (c.Type) {
            case TJetColumnType::Long:
                col["type"] = "long";
                break;
            case TJetColumnType::Text:
                col["type"] = "text";
                col["size"] = c.TextSize;
                break;
            case TJetColumnType::Memo:
                col["type"] = "memo";
                break;
            }
            columns.append(col);
        }
        QJsonArray rows;
        for (const auto& row : t.Rows) {
            QJsonArray values;
            for (const TJetValue& v : row) {
                if (!v) {
                    values.append(QJsonValue::Null);
                } else if (const auto* n = std::get_if<int32_t>(&*v)) {
                    values.append(*n);
                } else {
                    values.append(ToQString(std::get<std::u16string>(*v)));
                }
            }
            rows.append(values);
        }
        tables.append(QJsonObject{
            {"name", QString::fromStdString(t.Name)}, {"columns", columns}, {"rows", rows}});
    }
    QJsonObject root{{"tables", tables}};
    if (!db.Password.empty()) {
        root["password"] = ToQString(db.Password);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString();
}

std::vector<std::vector<std::string>> MdbExportRows(const std::string& mdb,
                                                    const std::string& table, TRunResult& run) {
    run = RunShell("mdb-export -H -Q -d " + ShellQuote(std::string(1, kFieldSep)) + " -R " +
                   ShellQuote(std::string(1, kRowSep)) + " " + ShellQuote(mdb) + " " +
                   ShellQuote(table));
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> lines = Split(run.Out, kRowSep);
    lines.pop_back(); // after the last row separator
    for (const std::string& line : lines) {
        rows.push_back(Split(line, kFieldSep));
    }
    return rows;
}

std::vector<std::vector<std::string>> ExpectedTextRows(const TJetTable& table) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : table.Rows) {
        std::vector<std::string> values;
        for (const TJetValue& v : row) {
            if (!v) {
                values.emplace_back();
            } else if (const auto* n = std::get_if<int32_t>(&*v)) {
                values.push_back(std::to_string(*n));
            } else {
                values.push_back(Utf8(std::get<std::u16string>(*v)));
            }
        }
        rows.push_back(std::move(values));
    }
    return rows;
}

std::vector<std::vector<std::string>> MdbSqlRows(const std::string& mdb, const std::string& sql,
                                                 TRunResult& run) {
    run = RunShell("printf '%s\\n' " + ShellQuote(sql) + " | mdb-sql -H -F -P -d " +
                   ShellQuote(std::string(1, kFieldSep)) + " " + ShellQuote(mdb));
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Split(run.Out, '\n')) {
        if (!line.empty()) {
            rows.push_back(Split(line, kFieldSep));
        }
    }
    return rows;
}

bool MdbToolsComplained(const std::string& err) {
    for (const char* word : {"arning", "Unable", "Unhandled", "incorrect", "rror"}) {
        if (err.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TRunResult CheckWithMdbReader(const std::string& mdb, const std::string& jsonFile,
                              const std::string& password) {
    const std::string modules = std::string(FHL_SOURCE_DIR) + "/tools/npm/node_modules";
    if (!fs::exists(fs::path(modules) / "mdb-reader") || RunShell("node --version").Status != 0) {
        return {};
    }
    const std::string script = std::string(FHL_SOURCE_DIR) + "/tests/jet/check_mdb_reader.mjs";
    return RunShell("node " + ShellQuote(script) + " " + ShellQuote(mdb) + " " +
                    ShellQuote(jsonFile) + " " + ShellQuote(modules) +
                    (password.empty() ? "" : " " + ShellQuote(password)));
}
