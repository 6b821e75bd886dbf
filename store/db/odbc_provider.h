// Remote databases through Qt SQL's ODBC driver (unixODBC: FreeTDS, psqlODBC, any DSN).
#pragma once

#include "store/db/db_provider.h"

#include <memory>
#include <string>

// Connects with an ODBC connection string. Read-only, forward-only results; waits at most
// loginTimeoutSeconds for the server. Throws TDbError with the driver's message, cleaned
// of every secret the string holds.
std::shared_ptr<TDbProvider> OpenOdbcProvider(const std::string& odbcConnectionString,
                                              int loginTimeoutSeconds);
