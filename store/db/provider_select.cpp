// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/provider_select.h"

#include "store/db/db_error.h"
#include "store/text_trim.h"

#include <charconv>

namespace {

std::optional<std::string> FindAny(const TConnParams& params,
                                   std::initializer_list<std::string_view> keys) {
    // The first alias present wins; each alias itself takes its last value.
    for (std::string_view key : keys) {
        if (auto v = params.Find(key)) {
            return v;
        }
    }
    return std::nullopt;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool IsSqlServerProvider(std::string_view provider) {
    // Version suffixes as in SQLOLEDB.1, SQLNCLI11, MSOLEDBSQL19.
    return StartsWithNoCase(provider, "SQLOLEDB") || StartsWithNoCase(provider, "SQLNCLI") ||
           StartsWithNoCase(provider, "MSOLEDBSQL");
}

bool IsJetProvider(std::string_view provider) {
    return EqualsNoCase(provider, "Microsoft.Jet.OLEDB.4.0");
}

bool IsTrue(std::string_view v) {
    return EqualsNoCase(v, "SSPI") || EqualsNoCase(v, "true") || EqualsNoCase(v, "yes");
}

// Only spaces: a server name or port keeps any other byte for the driver to judge.
std::string Trimmed(std::string_view s) {
    return std::string(TrimIf(s, [](char c) { return c == ' '; }));
}

} // namespace

std::string SqlServerOdbcString(const TConnParams& params) {
    std::string server;
    std::string port;
    if (auto ds =
            FindAny(params, {"Data Source", "Server", "Address", "Addr", "Network Address"})) {
        std::string_view s = *ds;
        if (StartsWithNoCase(s, "tcp:")) {
            s.remove_prefix(4);
        }
        size_t comma = s.find(',');
        if (comma != std::string_view::npos) {
            port = Trimmed(s.substr(comma + 1));
            s = s.substr(0, comma);
        }
        server = Trimmed(s);
        // The local machine's aliases; FreeTDS knows only host names.
        std::string_view host = server;
        size_t slash = host.find('\\');
        std::string instance;
        if (slash != std::string_view::npos) {
            instance = server.substr(slash);
            host = host.substr(0, slash);
        }
        if (host == "." || EqualsNoCase(host, "(local)")) {
            server = "localhost" + instance;
        }
    }
    // A protocol version stated: in its automatic mode FreeTDS ignores the login time-out
    // against a server that takes the connection but never answers, and waits for ever.
    std::string out = "Driver={FreeTDS};TDS_Version=7.4";
    if (!server.empty()) {
        out += ";Server=" + OdbcConnValue(server);
    }
    if (!port.empty()) {
        out += ";Port=" + OdbcConnValue(port);
    }
    if (auto db = FindAny(params, {"Initial Catalog", "Database"}); db && !db->empty()) {
        out += ";Database=" + OdbcConnValue(*db);
    }
    auto integrated = FindAny(params, {"Integrated Security", "Trusted_Connection"});
    if (integrated && IsTrue(*integrated)) {
        out += ";Trusted_Connection=Yes";
    } else {
        if (auto user = FindAny(params, {"User ID", "UID", "User"})) {
            out += ";UID=" + OdbcConnValue(*user);
        }
        if (auto pwd = FindAny(params, {"Password", "PWD"})) {
            out += ";PWD=" + OdbcConnValue(*pwd);
        }
    }
    out += ";";
    return out;
}

TProviderChoice ChooseProvider(std::string_view connectionString) {
    TConnParams params = TConnParams::Parse(connectionString);
    if (params.Items().empty()) {
        throw TDbError("No connection string was given.");
    }
    TProviderChoice choice;
    if (auto timeout = FindAny(params, {"Connect Timeout", "Connection Timeout"})) {
        int seconds = 0;
        auto [end, ec] =
            std::from_chars(timeout->data(), timeout->data() + timeout->size(), seconds);
        if (ec == std::errc() && end == timeout->data() + timeout->size() && seconds > 0) {
            choice.LoginTimeoutSeconds = seconds;
        }
    }
    if (auto provider = params.Find("Provider")) {
        if (IsJetProvider(*provider)) {
            choice.Kind = TProviderKind::Jet;
            return choice;
        }
        if (IsSqlServerProvider(*provider)) {
            choice.Kind = TProviderKind::Odbc;
            choice.OdbcConnectionString = SqlServerOdbcString(params);
            return choice;
        }
    }
    if (params.Has("Driver") || params.Has("DSN") || params.Has("FILEDSN")) {
        choice.Kind = TProviderKind::Odbc;
        choice.OdbcConnectionString = std::string(connectionString);
        return choice;
    }
    throw TDbError("Provider cannot be found. It may not be properly installed.");
}
