// mdbmake: builds an Access (Jet 4) .mdb file from a JSON description of its tables.
//
//   mdbmake [--password-file FILE] INPUT.json OUTPUT.mdb     (INPUT "-" = standard input)
//
// The database password may come from the JSON ("password") or, so that it need not sit in
// a data file, from the first line of FILE. SOURCE_DATE_EPOCH, when set, fixes the creation
// date so that builds are reproducible.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jet_writer.h"
#include "tools/mdbmake/json_input.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: mdbmake [--password-file FILE] INPUT.json OUTPUT.mdb\n"
                               "       (INPUT.json may be - for standard input)\n";

// A fault in the command line itself: the usage is shown with it.
struct TUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QByteArray ReadAll(const std::string& path) {
    QFile file;
    bool open = false;
    if (path == "-") {
        open = file.open(stdin, QIODevice::ReadOnly);
    } else {
        file.setFileName(QString::fromStdString(path));
        open = file.open(QIODevice::ReadOnly);
    }
    if (!open) {
        throw std::runtime_error("cannot read " + path + ": " + file.errorString().toStdString());
    }
    return file.readAll();
}

std::u16string ReadPasswordFile(const std::string& path) {
    QByteArray text = ReadAll(path);
    const qsizetype end = text.indexOf('\n');
    if (end >= 0) {
        text.truncate(end);
    }
    if (text.endsWith('\r')) {
        text.chop(1);
    }
    if (text.isEmpty()) {
        throw std::runtime_error("the password file " + path + " has an empty first line");
    }
    return QString::fromUtf8(text).toStdU16String();
}

// SOURCE_DATE_EPOCH (seconds since 1970) as an OLE date, when set.
std::optional<double> FixedCreationDate() {
    const char* env = std::getenv("SOURCE_DATE_EPOCH");
    if (env == nullptr || *env == '\0') {
        return std::nullopt;
    }
    char* end = nullptr;
    const long long seconds = std::strtoll(env, &end, 10);
    if (*end != '\0' || seconds < 0) {
        throw std::runtime_error("SOURCE_DATE_EPOCH must be a number of seconds");
    }
    return 25569.0 + static_cast<double>(seconds) / 86400.0;
}

int Run(const std::vector<std::string>& args) {
    std::string passwordFile;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--password-file") {
            if (i + 1 >= args.size()) {
                throw TUsageError("--password-file needs a file name");
            }
            passwordFile = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            throw TUsageError("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) {
        throw TUsageError("give an input and an output file");
    }

    TJetDatabase db;
    try {
        db = ParseDatabaseJson(ReadAll(files[0]));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error((files[0] == "-" ? std::string("standard input") : files[0]) +
                                 ": " + e.what());
    }
    if (!passwordFile.empty()) {
        if (!db.Password.empty()) {
            throw std::runtime_error(
                "the password is given both in the JSON and with --password-file");
        }
        db.Password = ReadPasswordFile(passwordFile);
    }
    db.CreationDate = FixedCreationDate();
    WriteJetFile(db, files[1]);

    std::size_t rows = 0;
    for (const TJetTable& t : db.Tables) {
        rows += t.Rows.size();
    }
    std::cout << "mdbmake: wrote " << files[1] << " (" << db.Tables.size() << " tables, " << rows
              << " rows" << (db.Password.empty() ? "" : ", with a password") << ")\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const TUsageError& e) {
        std::cerr << "mdbmake: " << e.what() << "\n" << kUsage;
    } catch (const std::exception& e) {
        std::cerr << "mdbmake: " << e.what() << "\n";
    }
    return 1;
}
