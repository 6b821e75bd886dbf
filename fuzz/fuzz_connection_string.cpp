// Connection strings from any bytes. Parsing either fails with TDbError or gives items whose
// values come back unchanged when written with QuoteConnValue (OLE DB) or OdbcConnValue
// (ODBC), so that a path or password can never add keys of its own. The provider choice and
// the FreeTDS string never fail in another way, and the string built for the local file
// gives back its path and password.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/connection_string.h"
#include "store/db/db_error.h"
#include "store/db/poem_sources.h"
#include "store/db/provider_select.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void CheckRoundTrip(const std::string& value) {
    const TConnParams ole = TConnParams::Parse("A=" + QuoteConnValue(value) + ";B=1");
    if (ole.Items().size() != 2 || ole.Find("A") != value || ole.Find("B") != "1") {
        std::abort();
    }
    const TConnParams odbc = TConnParams::Parse("A=" + OdbcConnValue(value) + ";B=1");
    if (odbc.Items().size() != 2 || odbc.Find("A") != value || odbc.Find("B") != "1") {
        std::abort();
    }
}

// Values as Parse can give them: without outer blanks unless quoted; a value with outer
// blanks is one a user quoted, so it must survive as well.
void CheckLocalString(const std::string& path, const std::string& password) {
    const TConnParams p = TConnParams::Parse(LocalConnectionString(path, password));
    if (p.Find("Data Source") != path || p.Find("Jet OLEDB:Database Password") != password ||
        p.Find("Provider") != "Microsoft.Jet.OLEDB.4.0" || p.Items().size() != 4) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const TConnParams params = TConnParams::Parse(text);
        for (const TConnParam& item : params.Items()) {
            if (item.Key.empty()) {
                std::abort();
            }
            CheckRoundTrip(item.Value);
        }
        try {
            const TProviderChoice choice = ChooseProvider(text);
            if (choice.LoginTimeoutSeconds <= 0) {
                std::abort();
            }
            if (choice.Kind == TProviderKind::Odbc) {
                // What reaches the driver manager must itself be readable.
                TConnParams::Parse(choice.OdbcConnectionString);
            }
        } catch (const TDbError&) {
        }
        const std::string odbc = SqlServerOdbcString(params);
        const TConnParams back = TConnParams::Parse(odbc);
        if (!EqualsNoCase(back.Find("Driver").value_or(""), "FreeTDS")) {
            std::abort();
        }
    } catch (const TDbError&) {
    }
    const size_t half = size / 2;
    CheckLocalString(text.substr(0, half), text.substr(half));
    return 0;
}
