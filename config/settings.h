// The settings: read from the INI file beside the program, overridden by one in the user's
// configuration folder, then by environment variables. Without any of them the database
// password is the poem database's published default.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Keys and values of one INI section, in the order of the file (UTF-8).
using TIniValues = std::vector<std::pair<std::string, std::string>>;

// The password every shipped db21.mdb carries. It is no secret: the database file's header
// holds it, and the shipped settings file, readable by every user, names it too.
inline constexpr const char* kDefaultDatabasePassword = "lark7391";

struct TSettings {
    std::string DatabasePassword = kDefaultDatabasePassword; // UTF-8
    std::string RemoteConnectionString; // UTF-8; carries a password: never log or show it
    // The class server of 全班对诗: a libpq connection string (keywords or a postgresql://
    // URI). Empty: no class round. Carries the class password: never log or show it.
    std::string ClassConnectionString;
    // The [Options] section: the program's file first, then the user's, so that a later
    // value of a key wins.
    TIniValues Options;
    // Settings files that exist but could not be read as settings (UTF-8); none of their
    // values is used.
    std::vector<std::string> UnreadableFiles;
};

inline constexpr const char* kSettingsFileName = "feihualing.ini";
inline constexpr const char* kOptionsSection = "Options";
inline constexpr const char* kEnvDatabasePassword = "FEIHUALING_DATABASE_PASSWORD";
inline constexpr const char* kEnvRemoteConnectionString = "FEIHUALING_REMOTE_CONNECTION_STRING";
inline constexpr const char* kEnvClassConnectionString = "FEIHUALING_CLASS_CONNECTION_STRING";

// The shipped file in programDir (with its trailing separator), then the user's file, then the
// environment variables.
TSettings ReadSettings(const std::string& programDir);

enum class TSettingsFileState { Absent, Readable, Unreadable };

// Whether the file at path is there and can be read as a settings file: a regular file of
// at most 1 MiB, in UTF-8 (a byte order mark allowed), without NUL bytes or lines over 64 KiB.
TSettingsFileState SettingsFileState(const std::string& path);
bool SettingsTextIsReadable(std::string_view text);

// The user's settings file (<config folder>/feihualing/feihualing.ini); empty when the
// platform names no configuration folder.
std::string UserSettingsPath();

// Replaces the keys of one section of the user's settings file, leaving every other line
// of the file as it was, and creates the file (readable by its owner only) when there is
// none. A file that cannot be read (TSettingsFileState::Unreadable) is first renamed to
// feihualing.ini.broken (or .broken.2 and on, whichever is free), whose path then goes to
// keptBrokenAs. False with a reason on failure; the file is then unchanged.
bool WriteUserSection(const std::string& section, const TIniValues& values, std::string& error,
                      std::string* keptBrokenAs = nullptr);
