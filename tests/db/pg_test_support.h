// A database of the test's own on the PostgreSQL server that scripts/test starts.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/needs.h"

#include <string>
#include <vector>

// The server's ODBC string without a database (FHL_TEST_PG_CONNSTR), or empty when no server
// was started: the caller skips.
std::string PgServerString();

// Drops and creates the database `name`; returns the ODBC string that connects to it.
std::string PgFreshDatabase(const std::string& name);

// Runs statements on a database, outside the layer under test; fails the test on an error.
void PgExec(const std::string& connectionString, const std::vector<std::string>& statements);

// Ends every other session on the database, as a stopping server does.
void PgTerminateOtherSessions(const std::string& connectionString);

// A name for the current test's database: its test name, lower case, letters and digits.
std::string PgTestDatabaseName();

// In a fixture's SetUp: `conn` becomes the ODBC string of a fresh database named for the test;
// without a server the test skips, saying why (and fails under CI), returning from SetUp.
#define FHL_PG_TEST_DATABASE(conn)                                                                 \
    if (PgServerString().empty()) {                                                                \
        FHL_MISSING() << "no PostgreSQL server: FHL_TEST_PG_CONNSTR is unset (scripts/test "       \
                         "starts one)";                                                            \
    }                                                                                              \
    conn = PgFreshDatabase(PgTestDatabaseName())
