// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/classround/class_test_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdlib.h>

namespace {

// Values of an ODBC string "Key=value;…" by lower-case key.
std::map<std::string, std::string> OdbcPairs(const std::string& s) {
    // With "Server=h;PORT=5;PWD=a=b" the map becomes server → h, port → 5, pwd → a=b. A key that
    // comes twice keeps its last value.
    std::map<std::string, std::string> pairs;
    size_t pos = 0;
    while (pos < s.size()) {
        // The last piece needs no closing semicolon: it runs to the end of the string, and pos
        // then lands one past the size, which ends the loop.
        size_t end = s.find(';', pos);
        if (end == std::string::npos) {
            end = s.size();
        }
        const std::string part = s.substr(pos, end - pos);
        // Only the first '=' splits key from value, so a value may hold more of them. A piece
        // without one, such as the empty piece between two semicolons, is dropped.
        const size_t eq = part.find('=');
        if (eq != std::string::npos) {
            std::string key = part.substr(0, eq);
            for (char& c : key) {
                // std::tolower is undefined for negative values, which a plain char above 127 can
                // have, hence the cast to unsigned char.
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            pairs[key] = part.substr(eq + 1);
        }
        pos = end + 1;
    }
    return pairs;
}

constexpr const char* kPlayerRole = "fhl_class_tester";
constexpr const char* kPlayerPassword = "tester-pw-7Qx";

} // namespace

std::string TClassServerLogin::ConnInfo() const {
    // Nothing follows the password, so a caller that appends another setting must begin it with a
    // space, as " dbname=…" does below.
    return "host=" + Host + " port=" + Port + " user=" + User + " password=" + Password;
}

TClassServerLogin ClassTestServerLogin() {
    const char* odbc = std::getenv("FHL_TEST_PG_CONNSTR");
    // An unset and an empty variable both give a login whose Host is empty, which callers take as
    // "no server".
    if (odbc == nullptr || *odbc == '\0') {
        return {};
    }
    auto p = OdbcPairs(odbc);
    // operator[] yields an empty string for a key that is missing, so a string without "server"
    // also counts as no server.
    return {p["server"], p["port"], p["uid"], p["pwd"]};
}

std::string ClassServerConnInfo() {
    const TClassServerLogin login = ClassTestServerLogin();
    // Host has to be tested here because ConnInfo() is never empty: with blank fields it still
    // returns the words "host= port=" and so on.
    return login.Host.empty() ? std::string() : login.ConnInfo();
}

namespace {

// Stops at the first white space, so a trailing newline is not part of the result. A file that
// cannot be opened gives an empty string.
std::string ReadWord(const std::string& path) {
    std::ifstream in(path);
    std::string word;
    in >> word;
    return word;
}

// The body stands inside single quotes, so it must hold none itself. The quotes also keep the
// outer shell from expanding $(…): the inner bash does that after sourcing pg.sh. Standard output
// is dropped, while standard error still reaches the test's log.
int RunPgScript(const std::string& body) {
    const std::string command =
        "bash -c 'source " FHL_SOURCE_DIR "/scripts/lib/pg.sh && " + body + "' >/dev/null";
    return std::system(command.c_str());
}

} // namespace

TOwnClassServer::TOwnClassServer() {
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array and not
    // a pointer to a literal.
    char dir[] = "/tmp/fhl-class-pg.XXXXXX";
    if (::mkdtemp(dir) == nullptr) {
        return;
    }
    // Set before the start is tried, so that the destructor also stops and removes what a failed
    // start left behind. While it is empty the destructor does nothing.
    FDir = dir;
    if (RunPgScript("pg_start " + FDir + " $(pg_free_port)") != 0) {
        ADD_FAILURE() << "cannot start a PostgreSQL server of the test's own";
        return;
    }
    // The port was picked inside the shell command, so the files in the folder are how it becomes
    // known here. They are read only after a successful start; otherwise Host stays empty and
    // Started() is false.
    Login = {"127.0.0.1", ReadWord(FDir + "/port"), ReadWord(FDir + "/user"),
             ReadWord(FDir + "/password")};
}

TOwnClassServer::~TOwnClassServer() {
    if (!FDir.empty()) {
        // The server is stopped before its folder is deleted. The result is ignored, so the folder
        // goes even when stopping fails.
        RunPgScript("pg_stop " + FDir);
        std::filesystem::remove_all(FDir);
    }
}

void TOwnClassServer::Restart() {
    // Starts again on the old port, so Login and every connection string built from it still point
    // to this server.
    EXPECT_EQ(RunPgScript("pg_stop " + FDir + " && pg_start " + FDir + " " + Login.Port), 0);
}

void ClassExec(const std::string& connInfo, const std::vector<std::string>& statements) {
    TPgLink link;
    std::string error;
    // Without a connection the function returns here. A statement that fails below is reported,
    // but the ones after it still run.
    ASSERT_TRUE(link.Open(connInfo, error)) << error;
    for (const std::string& sql : statements) {
        EXPECT_TRUE(link.Exec(sql.c_str(), error)) << sql << ": " << error;
    }
}

std::string ClassDump(const std::string& connInfo, const std::string& query) {
    TPgLink link;
    std::string error;
    std::vector<TPgRow> rows;
    // A failure returns the same empty text as a query without rows; only the added test failure
    // tells them apart.
    if (!link.Open(connInfo, error) || !link.Query(query.c_str(), {}, rows, error)) {
        ADD_FAILURE() << query << ": " << error;
        return {};
    }
    std::string out;
    for (const TPgRow& row : rows) {
        for (const TPgValue& v : row) {
            // A null stays distinct from an empty text: the row (a, null, empty) becomes
            // "a|<null>||".
            out += v.value_or("<null>");
            out += '|';
        }
        out += '\n';
    }
    return out;
}

bool MakeClassDatabase(const std::string& name, TClassTestDatabase& db) {
    return MakeClassDatabase(ClassTestServerLogin(), name, db);
}

bool MakeClassDatabase(const TClassServerLogin& login, const std::string& name,
                       TClassTestDatabase& db) {
    const std::string server = login.ConnInfo();
    {
        TPgLink link;
        std::string error;
        // PostgreSQL cannot drop the database a session is connected to, so this goes through the
        // "postgres" database.
        if (!link.Open(server + " dbname=postgres", error)) {
            ADD_FAILURE() << "cannot connect: " << error;
            return false;
        }
        const std::string drop = "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)";
        const std::string create =
            "CREATE DATABASE " + name + " ENCODING 'UTF8' TEMPLATE template0";
        // Two separate calls, because neither statement may run inside a transaction block. FORCE
        // ends sessions left over from an earlier run, and template0 accepts an encoding that
        // differs from the server's default.
        if (!link.Exec(drop.c_str(), error) || !link.Exec(create.c_str(), error)) {
            ADD_FAILURE() << error;
            return false;
        }
    }
    db.Admin = server + " dbname=" + name;
    // The command that a school runs, with the owner's password from the environment.
    std::map<std::string, std::string> p{
        {"server", login.Host}, {"port", login.Port}, {"uid", login.User}, {"pwd", login.Password}};
    const std::string command = "PGPASSWORD='" + p["pwd"] +
                                "' " FHL_SOURCE_DIR "/scripts/class-schema 'host=" + p["server"] +
                                " port=" + p["port"] + " user=" + p["uid"] + " dbname=" + name +
                                "' >/dev/null";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "scripts/class-schema failed";
        return false;
    }
    TPgLink link;
    std::string error;
    if (!link.Open(db.Admin, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    // Tests running side by side may both find the role missing: one of them makes it.
    const std::string role = std::string("DO $$ BEGIN CREATE ROLE ") + kPlayerRole +
                             " LOGIN PASSWORD '" + kPlayerPassword +
                             "' IN ROLE fhl_class_player; EXCEPTION WHEN duplicate_object OR "
                             "unique_violation THEN NULL; END $$";
    // A role belongs to the whole server and not to one database, so a later test usually finds it
    // there, and the block swallows that error. The group role it joins must exist by now, which
    // is why this comes after the schema script.
    if (!link.Exec(role.c_str(), error)) {
        ADD_FAILURE() << error;
        return false;
    }
    db.Player = "host=" + p["server"] + " port=" + p["port"] + " user=" + kPlayerRole +
                " password=" + kPlayerPassword + " dbname=" + name;
    return true;
}
