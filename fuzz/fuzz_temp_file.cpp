// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/fuzz_temp_file.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

std::string MakeScratchPath() {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern =
        std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/fhl-fuzz-XXXXXX.mdb";
    const int fd = mkstemps(pattern.data(), 4);
    if (fd < 0) {
        std::perror("mkstemps");
        std::abort();
    }
    close(fd);
    return pattern;
}

struct TScratch {
    std::string Path = MakeScratchPath();
    ~TScratch() { std::remove(Path.c_str()); }
};

} // namespace

const std::string& WriteScratchFile(const uint8_t* data, size_t size) {
    static TScratch scratch;
    FILE* f = std::fopen(scratch.Path.c_str(), "wb");
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::perror("scratch file");
        std::abort();
    }
    return scratch.Path;
}
