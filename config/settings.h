// The two settings: read from the INI file beside the program, overridden by one in the
// user's configuration folder, then by environment variables. The code holds no password.
#pragma once

#include <string>

struct TSettings {
    std::string DatabasePassword;       // UTF-8
    std::string RemoteConnectionString; // UTF-8; carries a password: never log or show it
};

inline constexpr const char* kSettingsFileName = "feihualing.ini";
inline constexpr const char* kEnvDatabasePassword = "FEIHUALING_DATABASE_PASSWORD";
inline constexpr const char* kEnvRemoteConnectionString = "FEIHUALING_REMOTE_CONNECTION_STRING";

TSettings ReadSettings();
