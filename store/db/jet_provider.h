// The local Access (Jet 4) file through mdbtools: libmdb opens it, libmdbsql runs the
// row queries as the loader writes them.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/db/connection_string.h"
#include "store/db/db_provider.h"

#include <memory>
#include <string>

// Opens Data Source after checking Jet OLEDB:Database Password against the password kept
// in the file's header. Throws TDbError as Jet words it: a missing file, a file that is
// not a Jet database, a wrong password ("Not a valid password.").
// The reader program at readerPath does the reading (mdbtools in a process of its own).
std::shared_ptr<TDbProvider> OpenJetProvider(const TConnParams& params,
                                             const std::string& readerPath);

// Where the reader program lies in a program folder (given with its trailing separator).
std::string JetReaderBeside(const std::string& programDir);
