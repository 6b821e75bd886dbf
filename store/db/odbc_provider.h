// Remote databases straight through ODBC (unixODBC: FreeTDS, psqlODBC, the SQLite driver,
// any DSN). Rows come in blocks into bound buffers where the driver allows it.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/db/db_provider.h"

#include <memory>
#include <string>

// Connects with an ODBC connection string. Read-only, forward-only results; waits at most
// loginTimeoutSeconds for the server. Throws TDbError with the driver's message, cleaned
// of every secret the string holds.
// RowByRow reads every value with SQLGetData, one row per fetch: the plain way, which the
// block reads are checked against.
enum class TOdbcFetch { Blocks, RowByRow };

std::shared_ptr<TDbProvider> OpenOdbcProvider(const std::string& odbcConnectionString,
                                              int loginTimeoutSeconds,
                                              TOdbcFetch fetch = TOdbcFetch::Blocks);

// The string as handed to the driver manager: a DSN first, psqlODBC told to stream its rows,
// and the SQLite driver's wait on a locked file held to half of loginTimeoutSeconds.
std::string OdbcDriverString(const std::string& connectionString, int loginTimeoutSeconds);
