// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/poem_sources.h"

#include "store/db/connection_string.h"

std::string RowsQuery(const TPoemSource& source) {
    return std::string("SELECT * FROM ") + source.Table + " WHERE 1=1" + source.Filter;
}

std::string CountQuery(const TPoemSource& source) {
    return std::string("SELECT COUNT(*) AS Cnt FROM ") + source.Table + " WHERE 1=1" +
           source.Filter;
}

std::string LocalConnectionString(const std::string& pathUtf8, const std::string& password) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + QuoteConnValue(pathUtf8) + ";" +
           "Jet OLEDB:Database Password=" + QuoteConnValue(password) + ";" +
           "Locale Identifier=2052;";
}
