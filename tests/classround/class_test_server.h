// A database of the test's own on the test PostgreSQL server, with the class schema applied
// by scripts/class-schema and a login role for the players.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classround/pg_link.h"

#include <string>
#include <vector>

// An administrator's login on a PostgreSQL server.
struct TClassServerLogin {
    std::string Host;
    std::string Port;
    std::string User;
    std::string Password;
    // libpq's connection string without a database.
    std::string ConnInfo() const;
};

// The test server that scripts/test starts (FHL_TEST_PG_CONNSTR); Host is empty without one.
TClassServerLogin ClassTestServerLogin();
std::string ClassServerConnInfo();

// A server of the test's own (scripts/lib/pg.sh in a temporary folder), for restarting it.
class TOwnClassServer {
  public:
    TOwnClassServer();
    ~TOwnClassServer();
    bool Started() const { return !Login.Host.empty(); }
    void Restart();
    TClassServerLogin Login;

  private:
    std::string FDir;
};

struct TClassTestDatabase {
    std::string Admin;  // the owner's connection string
    std::string Player; // the players' role's connection string
};

// Creates the database `name` afresh, applies the schema and makes sure the players' login
// role exists. Adds a test failure and returns false on an error.
bool MakeClassDatabase(const std::string& name, TClassTestDatabase& db);
bool MakeClassDatabase(const TClassServerLogin& server, const std::string& name,
                       TClassTestDatabase& db);

// Runs statements as the given connection; adds a failure on an error.
void ClassExec(const std::string& connInfo, const std::vector<std::string>& statements);

// Every row of the query as one text (for comparing tables before and after).
std::string ClassDump(const std::string& connInfo, const std::string& query);
