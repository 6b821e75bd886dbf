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
std::shared_ptr<TDbProvider> OpenJetProvider(const TConnParams& params);

// Where the reader program is: a path set here, else beside the running executable (or, for
// programs of the build that live in a folder beside the program's, in its bin/).
std::string JetReaderPath();
void SetJetReaderPath(std::string path);
