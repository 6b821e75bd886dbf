// The parts of an ODBC connection string (Key=Value;...) that psql needs.
#pragma once

#include <map>
#include <string>

// Keys upper-cased; braces around a value removed.
std::map<std::string, std::string> SplitConnectionString(const std::string& text);
