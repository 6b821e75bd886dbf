// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/settings.h"

#include "store/text_trim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUtf8StringView>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// A settings file is a few lines of text: anything far larger, a line longer than any
// connection string, a NUL byte or bytes that are not UTF-8 mean the file is something else
// (or damaged), and none of its values is used.
constexpr qint64 kMostSettingsBytes = qint64{1} << 20;
constexpr size_t kLongestSettingsLine = size_t{64} << 10;
// Some editors begin a UTF-8 file with it; it is no part of the first line.
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

bool ValidUtf8(std::string_view text) {
    return QUtf8StringView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8();
}

// A plain INI reader: values are taken whole, because connection strings hold ';' and ','.
void ParseIni(std::string_view text, TSettings& s) {
    std::string section;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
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
        } else if (key == "ClassConnectionString") {
            s.ClassConnectionString = value;
        }
    }
}

// Reads the file at path into text. Absent: false with a readable status.
TSettingsFileState ReadSettingsText(const std::string& path, std::string& text) {
    text.clear();
    const QString qpath = QString::fromStdString(path);
    const QFileInfo info(qpath);
    if (!info.exists() && !info.isSymLink()) {
        return TSettingsFileState::Absent;
    }
    if (!info.isFile() || info.size() > kMostSettingsBytes) {
        return TSettingsFileState::Unreadable;
    }
    QFile in(qpath);
    if (!in.open(QIODevice::ReadOnly)) {
        return TSettingsFileState::Unreadable;
    }
    // Read no more than the limit, whatever the size said a moment ago.
    const QByteArray bytes = in.read(kMostSettingsBytes + 1);
    if (bytes.size() > kMostSettingsBytes || in.error() != QFileDevice::NoError) {
        return TSettingsFileState::Unreadable;
    }
    text.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return SettingsTextIsReadable(text) ? TSettingsFileState::Readable
                                        : TSettingsFileState::Unreadable;
}

void ReadIni(const std::string& path, TSettings& s) {
    std::string text;
    switch (ReadSettingsText(path, text)) {
    case TSettingsFileState::Absent:
        return;
    case TSettingsFileState::Unreadable:
        s.UnreadableFiles.push_back(path);
        return;
    case TSettingsFileState::Readable:
        break;
    }
    std::string_view view(text);
    if (view.substr(0, std::strlen(kByteOrderMark)) == kByteOrderMark) {
        view.remove_prefix(std::strlen(kByteOrderMark));
    }
    ParseIni(view, s);
}

// A name beside path that no file has yet: path.broken, then path.broken.2 and on.
std::string FreeBrokenName(const std::string& path) {
    std::string name = path + ".broken";
    for (int n = 2; QFileInfo::exists(QString::fromStdString(name)) ||
                    QFileInfo(QString::fromStdString(name)).isSymLink();
         ++n) {
        name = path + ".broken." + std::to_string(n);
    }
    return name;
}

} // namespace

bool SettingsTextIsReadable(std::string_view text) {
    if (text.size() > static_cast<size_t>(kMostSettingsBytes) ||
        text.find('\0') != std::string_view::npos || !ValidUtf8(text)) {
        return false;
    }
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end - start > kLongestSettingsLine) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

TSettingsFileState SettingsFileState(const std::string& path) {
    std::string text;
    return ReadSettingsText(path, text);
}

std::string UserSettingsPath() {
    const QString userDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (userDir.isEmpty()) {
        return {};
    }
    return (userDir + "/feihualing/").toStdString() + kSettingsFileName;
}

TSettings ReadSettings(const std::string& programDir) {
    TSettings s;
    ReadIni(programDir + kSettingsFileName, s);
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
    if (const char* v = std::getenv(kEnvClassConnectionString)) {
        s.ClassConnectionString = v;
    }
    return s;
}

bool WriteUserSection(const std::string& section, const TIniValues& values, std::string& error,
                      std::string* keptBrokenAs) {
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

    // A file that cannot be read is moved aside whole, never written over: the user may want
    // back what was in it. The new file then holds only this section.
    std::vector<std::string> lines;
    std::string text;
    switch (ReadSettingsText(path, text)) {
    case TSettingsFileState::Absent:
        break;
    case TSettingsFileState::Unreadable: {
        const std::string kept = FreeBrokenName(path);
        if (std::rename(path.c_str(), kept.c_str()) != 0) {
            error = "cannot read " + path + " nor move it aside";
            return false;
        }
        if (keptBrokenAs != nullptr) {
            *keptBrokenAs = kept;
        }
        break;
    }
    case TSettingsFileState::Readable: {
        if (text.rfind(kByteOrderMark, 0) == 0) {
            text.erase(0, std::strlen(kByteOrderMark));
        }
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        break;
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
