// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/db/pg_test_support.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One short-lived Qt SQL connection per call.
template <typename F> void WithDatabase(const std::string& connectionString, F&& body) {
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("pg-test-%1").arg(++counter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(QString::fromStdString(connectionString));
        if (!db.open()) {
            ADD_FAILURE() << "cannot connect: " << db.lastError().text().toStdString();
        } else {
            body(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

std::string PgServerString() {
    const char* s = std::getenv("FHL_TEST_PG_CONNSTR");
    return s != nullptr ? s : "";
}

std::string PgTestDatabaseName() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string raw = std::string(info->test_suite_name()) + "_" + info->name();
    std::string out = "t_";
    for (char c : raw) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += c;
        } else if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else {
            out += '_';
        }
    }
    // Identifiers end at 63 bytes: keep long names apart by a hash of the whole name.
    if (out.size() > 60) {
        out = out.substr(0, 40) + "_" + std::to_string(std::hash<std::string>{}(raw) % 1000000007u);
    }
    return out;
}

void PgExec(const std::string& connectionString, const std::vector<std::string>& statements) {
    WithDatabase(connectionString, [&](QSqlDatabase& db) {
        for (const auto& sql : statements) {
            QSqlQuery q(db);
            if (!q.exec(QString::fromStdString(sql))) {
                ADD_FAILURE() << sql.substr(0, 80) << ": " << q.lastError().text().toStdString();
                return;
            }
        }
    });
}

std::string PgFreshDatabase(const std::string& name) {
    const std::string server = PgServerString();
    PgExec(server + "Database=postgres;",
           {"DROP DATABASE IF EXISTS " + name + " WITH (FORCE)",
            "CREATE DATABASE " + name + " ENCODING 'UTF8' TEMPLATE template0"});
    return server + "Database=" + name + ";";
}

void PgTerminateOtherSessions(const std::string& connectionString) {
    PgExec(connectionString, {"SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                              "WHERE pid <> pg_backend_pid() AND datname = current_database()"});
}
