// Writes the store image of 其他诗词: loads poems.sqlite through the game's own loader, as the
// game would with the given connection string, and writes what the store then holds.
//   feihualing-store-image --database PATH --connection STRING --out IMAGE
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/load/load_store.h"
#include "store/poem_store.h"
#include "store/source_identity.h"
#include "store/store_image.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

namespace {

int Usage(const char* program) {
    std::fprintf(stderr, "usage: %s --database PATH --connection STRING --out IMAGE\n", program);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string database;
    std::string connection;
    std::string out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view key = argv[i];
        if (key == "--database") {
            database = argv[i + 1];
        } else if (key == "--connection") {
            connection = argv[i + 1];
        } else if (key == "--out") {
            out = argv[i + 1];
        } else {
            return Usage(argv[0]);
        }
    }
    if (argc % 2 == 0 || database.empty() || connection.empty() || out.empty()) {
        return Usage(argv[0]);
    }
    try {
        const auto before = ReadSourceIdentity(database);
        if (!before) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], database.c_str());
            return 1;
        }
        TLoadRequest request;
        request.Source = 4;
        request.RemoteConnectionString = connection;
        request.UseImage = false;
        TLoadResult result = LoadSource(request);
        if (result.Failure) {
            std::rethrow_exception(result.Failure);
        }
        if (!result.Messages.empty()) {
            std::fprintf(stderr, "%s: the load of %s failed\n", argv[0], database.c_str());
            return 1;
        }
        TPoemStore store;
        AssignLoaded(store, result);
        const auto after = ReadSourceIdentity(database);
        if (!after || !after->SameContents(*before) || after->MtimeNs != before->MtimeNs) {
            std::fprintf(stderr, "%s: %s changed while it was read\n", argv[0], database.c_str());
            return 1;
        }
        WriteStoreImage(out, store.Poems(), store.Index(), store.HasFame(), *before);
        std::string why;
        if (!MapStoreImage(out, *before, why)) {
            std::fprintf(stderr, "%s: the image written does not read back: %s\n", argv[0],
                         why.c_str());
            std::remove(out.c_str());
            return 1;
        }
        std::printf("%s: %d poems, %u sentences\n", out.c_str(), store.Count(),
                    store.Poems().SentenceCount());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
