// The five bodies of poems and the texts the loader builds for them.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

struct TPoemSource {
    const char* DisplayNameUtf8; // as the source dialog shows it; names untitled poems
    const char* Table;
    const char* Filter; // appended to " WHERE 1=1"
    bool Remote;
};

inline constexpr int kPoemSourceCount = 5;
inline constexpr TPoemSource kPoemSources[kPoemSourceCount] = {
    {"唐诗三百首", "TBZ300", "", false},
    {"小学诗词", "TB112", " AND ID<140 AND SENWORDS=5", false},
    {"初中诗词", "TB112", " AND ID>=140 AND ID<=269", false},
    {"高中诗词", "TB112", " AND ID>=270 AND ID<=342", false},
    {"其他诗词", "TB100", "", true},
};

// The local database file beside the program.
inline constexpr const char* kLocalDatabaseFile = "db21.mdb";

std::string RowsQuery(const TPoemSource& source);
std::string CountQuery(const TPoemSource& source);

// Provider=Microsoft.Jet.OLEDB.4.0;Data Source=PATH;Jet OLEDB:Database Password=PW;
// Locale Identifier=2052; -- path and password quoted only when they would otherwise break
// the string apart (a ';', a quote, outer spaces).
std::string LocalConnectionString(const std::string& pathUtf8, const std::string& password);
