// Connection strings of the form key=value;key=value (OLE DB and ODBC alike).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TConnParam {
    std::string Key;   // as written, trimmed
    std::string Value; // unquoted, trimmed unless quoted
};

class TConnParams {
  public:
    // Parses a whole string. Values may be quoted with ' or " (the quote doubled inside) or
    // wrapped in ODBC braces { } (a closing brace doubled inside). Throws TDbError on a
    // string that cannot be split; the message never repeats the string.
    static TConnParams Parse(std::string_view text);

    // The value of a key, matched without regard to ASCII case; the last one wins.
    std::optional<std::string> Find(std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key).has_value(); }
    const std::vector<TConnParam>& Items() const { return FItems; }

  private:
    std::vector<TConnParam> FItems;
};

// A value written so that Parse gives it back unchanged: as it is when that is safe,
// otherwise in double quotes (for a path or password holding ';', quotes or outer spaces).
std::string QuoteConnValue(std::string_view value);

// A value for an ODBC connection string: in braces when it holds ';', braces, '=', outer
// spaces or a leading quote, with '}' doubled, so that it cannot add keys of its own.
std::string OdbcConnValue(std::string_view value);

// ASCII-only helpers shared by the layer.
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string UpperAscii(std::string_view text);
