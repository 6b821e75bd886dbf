// Whether the configured 其他诗词 source is the shipped poems.sqlite beside the program, and
// then its image: a store image is used only for the very file it was built from.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/store_image.h"

#include <optional>
#include <string>

// The store of the image beside the program when the connection string names the SQLite
// driver and the shipped poems.sqlite there, and the image is whole and was built from that
// file as it is now. Otherwise nothing: why says what did not match, empty when the
// connection string names another database (no image is looked for then).
std::optional<TMappedStore> MapShippedImage(const std::string& programDir,
                                            const std::string& connectionString, std::string& why);
