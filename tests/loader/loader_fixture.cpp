// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/loader/loader_fixture.h"

#include "config/settings.h"
#include "store/db/child_process.h"
#include "store/text_cp936.h"
#include "tests/support/needs.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>

namespace {

// Prepares a main window inside a temporary folder and writes the database file it loads. SetUp
// puts the password and remote string into environment variables, then builds the window with
// callbacks that record message boxes and pass progress on. WriteLocalDb turns rows into a JSON
// description, saves it in the folder and runs mdbmake on it to get db21.mdb. TearDown undoes the
// process-wide changes, so tests must not count on anything set by an earlier one.
QJsonValue Text(const std::optional<std::string>& v) {
    return v ? QJsonValue(QString::fromStdString(*v)) : QJsonValue(QJsonValue::Null);
}

// Changes ASCII letters only, so the bytes of UTF-8 characters pass through untouched whatever the
// locale.
std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

} // namespace

void TLoaderTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    SetDatabasePassword("lark7391");
    SetRemoteConnectionString("");
    // A box may come up while the window is still being constructed; w is null then, hence the
    // check before asking for its screen.
    const TMessageBoxSink record = [this](const TMessageBoxCall& call) {
        boxes.push_back(TBoxSeen{call, w && (w->Screen().FProgressBar != nullptr ||
                                             w->Screen().FProgressLabel != nullptr)});
    };
    // The standard error boxes of handlers as well.
    PushErrorBoxListener(record);
    TAppEnvironment environment = TestEnvironment(dir.path().toStdString(), record);
    // The member is looked up at each update, so a test can set onProgressShown after SetUp has
    // run.
    environment.Progress = [this](int position, const std::string& captionAnsi) {
        if (onProgressShown) {
            onProgressShown(position, captionAnsi);
        }
    };
    w = std::make_unique<TfrmMain>(std::move(environment));
}

void TLoaderTest::TearDown() {
    // The window goes first: its callbacks use boxes and onProgressShown, which are declared after
    // w and would otherwise be destroyed before it.
    w.reset();
    PopErrorBoxListener();
    unsetenv(kEnvDatabasePassword);
    unsetenv(kEnvRemoteConnectionString);
}

void TLoaderTest::SetDatabasePassword(const std::string& password) {
    setenv(kEnvDatabasePassword, password.c_str(), 1);
}

void TLoaderTest::SetRemoteConnectionString(const std::string& text) {
    setenv(kEnvRemoteConnectionString, text.c_str(), 1);
}

void TLoaderTest::WriteLocalDb(const std::string& table, const std::vector<std::string>& columns,
                               const std::vector<TPoemRow>& rows, const std::string& password) {
    if (std::string(FHL_MDBMAKE).empty()) {
        FHL_MISSING() << "mdbmake, the project's .mdb writer, is not part of this build";
    }
    QJsonArray cols;
    for (const auto& name : columns) {
        // Upper case serves only to choose the kind; the file gets the name as the test spelled
        // it, so "id" stays "id" but is a long.
        const std::string u = Upper(name);
        QJsonObject c{{"name", QString::fromStdString(name)}};
        if (u == "ID" || u == "SENWORDS" || u == "FAME") {
            c["type"] = "long";
        } else if (u == "CONTENT") {
            c["type"] = "memo";
        } else {
            c["type"] = "text";
            c["size"] = 255;
        }
        cols.append(c);
    }
    QJsonArray data;
    // Cells are matched to columns by position alone, so this walks the same list in the same
    // order.
    for (const auto& r : rows) {
        QJsonArray row;
        for (const auto& name : columns) {
            const std::string u = Upper(name);
            if (u == "ID") {
                row.append(r.Id);
            } else if (u == "SENWORDS") {
                row.append(r.SenWords);
            } else if (u == "TITLE") {
                row.append(Text(r.Title));
            } else if (u == "AUTHOR") {
                row.append(Text(r.Author));
            } else if (u == "DYNASTY") {
                row.append(Text(r.Dynasty));
            } else if (u == "FAME") {
                // Both arms are wrapped because a bare int and the Null enumerator would combine
                // into a number, and NULL would be lost.
                row.append(r.Fame ? QJsonValue(*r.Fame) : QJsonValue(QJsonValue::Null));
            } else {
                row.append(Text(r.Content));
            }
        }
        data.append(row);
    }
    QJsonObject doc{{"password", QString::fromStdString(password)},
                    {"tables", QJsonArray{QJsonObject{{"name", QString::fromStdString(table)},
                                                      {"columns", cols},
                                                      {"rows", data}}}}};
    const QString json = dir.filePath("db21.json");
    QFile f(json);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(doc).toJson());
    // Closing flushes the JSON to disk before the other process reads it.
    f.close();
    const TProcessOutput p =
        RunProcess({FHL_MDBMAKE, json.toStdString(), dir.filePath("db21.mdb").toStdString()});
    ASSERT_EQ(p.ExitCode, 0) << p.Err;
}

std::vector<std::string> TLoaderTest::Titles() const {
    std::vector<std::string> out;
    for (int i = 0; i < w->Store().Count(); ++i) {
        out.push_back(AnsiToUtf8(w->Store().Poems()[static_cast<size_t>(i)].Title));
    }
    return out;
}
