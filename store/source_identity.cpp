// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/source_identity.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kHashedBytes = 64 * 1024;

bool ReadAt(int fd, unsigned char* out, size_t size, off_t at) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out + done, size - done, at + static_cast<off_t>(done));
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

uint64_t Fnv1a64(const void* bytes, size_t size, uint64_t hash) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ b[i]) * 1099511628211ull;
    }
    return hash;
}

std::optional<TSourceIdentity> ReadSourceIdentity(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    TSourceIdentity id;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        id.Size = static_cast<uint64_t>(st.st_size);
        id.MtimeNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
        const size_t head = static_cast<size_t>(std::min<uint64_t>(id.Size, kHashedBytes));
        std::vector<unsigned char> bytes(head);
        ok = ReadAt(fd, bytes.data(), head, 0);
        if (ok) {
            id.HeadHash = Fnv1a64(bytes.data(), head);
            static constexpr char kSqlite[] = "SQLite format 3";
            if (head >= 28 && std::memcmp(bytes.data(), kSqlite, sizeof kSqlite) == 0) {
                id.ChangeCounter = uint32_t{bytes[24]} << 24 | uint32_t{bytes[25]} << 16 |
                                   uint32_t{bytes[26]} << 8 | bytes[27];
            }
            ok = ReadAt(fd, bytes.data(), head, static_cast<off_t>(id.Size - head));
            id.TailHash = Fnv1a64(bytes.data(), head);
        }
    }
    ::close(fd);
    if (!ok) {
        return std::nullopt;
    }
    return id;
}
