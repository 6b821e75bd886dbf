// The programs the loads are held against: psql copying every row of TB100 from the server
// an ODBC string names, and the sqlite3 shell reading every row of the embedded database.
// Both write the rows to /dev/null, so that only the fetch is timed.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

struct TReferenceCommand {
    std::vector<std::string> Argv;
    std::vector<std::string> Env; // NAME=VALUE, the password kept off the command line
};

// From an ODBC string (Server, Port, Database, Uid, Pwd) read with the game's own parser.
TReferenceCommand PsqlCopyCommand(const std::string& odbcConnectionString);
TReferenceCommand SqliteReadCommand(const std::string& databasePath);
