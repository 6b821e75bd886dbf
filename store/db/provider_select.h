// Which provider serves a connection string, and the ODBC form of SQL Server strings.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/db/connection_string.h"

#include <string>
#include <string_view>

enum class TProviderKind { Jet, Odbc };

struct TProviderChoice {
    TProviderKind Kind = TProviderKind::Odbc;
    // For ODBC: the string handed to the driver manager (unchanged for Driver=/DSN=).
    std::string OdbcConnectionString;
    // Seconds to wait for a connection; from Connect Timeout when the string gives one.
    int LoginTimeoutSeconds = 10;
};

// Picks the provider: Provider=Microsoft.Jet.OLEDB.4.0 -> Jet; Provider=SQLOLEDB, SQLNCLI*,
// MSOLEDBSQL* -> FreeTDS over ODBC; otherwise Driver=, DSN= or FILEDSN= -> ODBC unchanged.
// Throws TDbError for an empty string, an unknown provider or a string it cannot read.
TProviderChoice ChooseProvider(std::string_view connectionString);

// The FreeTDS ODBC string for the settings of an OLE DB SQL Server string: Data Source
// (host, host,port or host\instance) -> Server and Port, Initial Catalog -> Database,
// User ID -> UID, Password -> PWD, Integrated Security -> Trusted_Connection.
std::string SqlServerOdbcString(const TConnParams& params);
