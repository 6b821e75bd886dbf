// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/load/image_choice.h"

#include "store/db/connection_string.h"
#include "store/source_identity.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kShippedDatabase = "poems.sqlite";

// The canonical form of a path, or empty when it does not exist.
std::filesystem::path Canonical(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::canonical(path, ec);
    return ec ? std::filesystem::path() : p;
}

} // namespace

std::optional<TMappedStore> MapShippedImage(const std::string& programDir,
                                            const std::string& connectionString, std::string& why) {
    why.clear();
    std::optional<std::string> driver;
    std::optional<std::string> database;
    try {
        const TConnParams params = TConnParams::Parse(connectionString);
        driver = params.Find("Driver");
        database = params.Find("Database");
    } catch (...) {
        return std::nullopt; // the ordinary load reports the string
    }
    if (!driver || !EqualsNoCase(*driver, "SQLite3") || !database || database->empty()) {
        return std::nullopt;
    }
    const std::filesystem::path shipped = Canonical(programDir + kShippedDatabase);
    if (shipped.empty() || Canonical(*database) != shipped) {
        return std::nullopt;
    }
    const std::string image = programDir + kStoreImageFile;
    const std::optional<TSourceIdentity> source = ReadSourceIdentity(shipped.string());
    if (!source) {
        why = "cannot read " + shipped.string();
        return std::nullopt;
    }
    std::optional<TMappedStore> store = MapStoreImage(image, *source, why);
    if (!store) {
        why = image + ": " + why;
    }
    return store;
}
