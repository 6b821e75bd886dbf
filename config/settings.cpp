#include "config/settings.h"

#include "config/paths.h"

#include <QStandardPaths>
#include <cstdlib>
#include <fstream>

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return {};
    }
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// A plain INI reader: values are taken whole, because connection strings hold ';' and ','.
void ReadIni(const std::string& path, TSettings& s) {
    std::ifstream in(path);
    if (!in) {
        return;
    }
    std::string line;
    std::string section;
    while (std::getline(in, line)) {
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') {
            continue;
        }
        if (t.front() == '[' && t.back() == ']') {
            section = Trim(t.substr(1, t.size() - 2));
            continue;
        }
        size_t eq = t.find('=');
        if (section != "Database" || eq == std::string::npos) {
            continue;
        }
        std::string key = Trim(t.substr(0, eq));
        std::string value = Trim(t.substr(eq + 1));
        if (key == "DatabasePassword") {
            s.DatabasePassword = value;
        } else if (key == "RemoteConnectionString") {
            s.RemoteConnectionString = value;
        }
    }
}

} // namespace

std::string UserSettingsPath() {
    const QString userDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (userDir.isEmpty()) {
        return {};
    }
    return (userDir + "/feihualing/").toStdString() + kSettingsFileName;
}

TSettings ReadSettings() {
    TSettings s;
    ReadIni(ProgramDir() + kSettingsFileName, s);
    const std::string user = UserSettingsPath();
    if (!user.empty()) {
        ReadIni(user, s);
    }
    if (const char* v = std::getenv(kEnvDatabasePassword)) {
        s.DatabasePassword = v;
    }
    if (const char* v = std::getenv(kEnvRemoteConnectionString)) {
        s.RemoteConnectionString = v;
    }
    return s;
}
