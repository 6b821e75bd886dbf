#include "config/settings.h"

#include "config/paths.h"
#include "store/text_trim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The section a line opens, or nothing when it is no section header.
bool SectionHeader(const std::string& trimmed, std::string& section) {
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') {
        return false;
    }
    section = TrimWhiteSpace(std::string_view(trimmed).substr(1, trimmed.size() - 2));
    return true;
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
        std::string t(TrimWhiteSpace(line));
        if (t.empty() || t[0] == ';' || t[0] == '#') {
            continue;
        }
        if (SectionHeader(t, section)) {
            continue;
        }
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        std::string key(TrimWhiteSpace(std::string_view(t).substr(0, eq)));
        std::string value(TrimWhiteSpace(std::string_view(t).substr(eq + 1)));
        if (section == kOptionsSection) {
            s.Options.emplace_back(key, value);
            continue;
        }
        if (section != "Database") {
            continue;
        }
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

bool WriteUserSection(const std::string& section, const TIniValues& values, std::string& error) {
    const std::string path = UserSettingsPath();
    if (path.empty()) {
        error = "no configuration folder";
        return false;
    }
    const QString qpath = QString::fromStdString(path);
    const QFileInfo info(qpath);
    if (!QDir().mkpath(info.absolutePath())) {
        error = "cannot create " + info.absolutePath().toStdString();
        return false;
    }

    std::vector<std::string> lines;
    if (info.exists()) {
        QFile in(qpath);
        if (!in.open(QIODevice::ReadOnly)) {
            error = "cannot read " + path;
            return false;
        }
        std::istringstream text(in.readAll().toStdString());
        for (std::string line; std::getline(text, line);) {
            lines.push_back(line);
        }
    }

    // The section's old lines go; its new ones take the place of the first such section.
    std::vector<std::string> out;
    std::vector<std::string> block{"[" + section + "]"};
    for (const auto& [key, value] : values) {
        block.push_back(key + "=" + value);
    }
    bool inSection = false;
    bool written = false;
    for (const std::string& line : lines) {
        std::string name;
        if (SectionHeader(std::string(TrimWhiteSpace(line)), name)) {
            inSection = name == section;
            if (inSection) {
                if (!written) {
                    out.insert(out.end(), block.begin(), block.end());
                    written = true;
                }
                continue;
            }
        }
        if (!inSection) {
            out.push_back(line);
        }
    }
    if (!written) {
        if (!out.empty() && !TrimWhiteSpace(out.back()).empty()) {
            out.emplace_back();
        }
        out.insert(out.end(), block.begin(), block.end());
    }

    std::string bytes;
    for (const std::string& line : out) {
        bytes += line;
        bytes += '\n';
    }
    QSaveFile file(qpath);
    if (!file.open(QIODevice::WriteOnly)) {
        error = "cannot write " + path;
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
