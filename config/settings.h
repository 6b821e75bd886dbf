// The two settings: read from the INI file beside the program, overridden by one in the
// user's configuration folder, then by environment variables. Without any of them the
// database password is the poem database's published default.
#pragma once

#include <string>

// The password every shipped db21.mdb carries. It is no secret: the database file's header
// holds it, and the shipped settings file, readable by every user, names it too.
inline constexpr const char* kDefaultDatabasePassword = "lark7391";

struct TSettings {
    std::string DatabasePassword = kDefaultDatabasePassword; // UTF-8
    std::string RemoteConnectionString; // UTF-8; carries a password: never log or show it
};

inline constexpr const char* kSettingsFileName = "feihualing.ini";
inline constexpr const char* kEnvDatabasePassword = "FEIHUALING_DATABASE_PASSWORD";
inline constexpr const char* kEnvRemoteConnectionString = "FEIHUALING_REMOTE_CONNECTION_STRING";

TSettings ReadSettings();

// The user's settings file (UTF-8 path): feihualing/feihualing.ini in the configuration
// folder ($XDG_CONFIG_HOME, else ~/.config); empty when there is none.
std::string UserSettingsPath();
