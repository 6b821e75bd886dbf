// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/reference_commands.h"

#include "store/db/connection_string.h"

TReferenceCommand PsqlCopyCommand(const std::string& odbcConnectionString) {
    const TConnParams p = TConnParams::Parse(odbcConnectionString);
    auto value = [&](const char* key) { return p.Find(key).value_or(""); };
    TReferenceCommand c;
    c.Argv = {"psql",
              "-X",
              "-q",
              "-h",
              value("Server"),
              "-p",
              value("Port"),
              "-U",
              value("Uid"),
              "-d",
              value("Database"),
              "-v",
              "ON_ERROR_STOP=1",
              "-c",
              "\\copy (SELECT * FROM TB100) TO '/dev/null'"};
    c.Env = {"PGPASSWORD=" + value("Pwd")};
    return c;
}

TReferenceCommand SqliteReadCommand(const std::string& databasePath) {
    TReferenceCommand c;
    c.Argv = {
        "sqlite3", "-batch", "-readonly", databasePath, ".output /dev/null", "SELECT * FROM TB100"};
    return c;
}
