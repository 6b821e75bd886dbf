// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/mapped_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<TMappedFile> TMappedFile::Open(const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        why = "not a regular file with contents";
        ::close(fd);
        return nullptr;
    }
    const auto size = static_cast<size_t>(st.st_size);
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    const int mapError = errno;
    ::close(fd); // the mapping keeps the file
    if (data == MAP_FAILED) {
        why = std::strerror(mapError);
        return nullptr;
    }
    return std::unique_ptr<TMappedFile>(
        new TMappedFile(static_cast<const unsigned char*>(data), size));
}

TMappedFile::~TMappedFile() {
    ::munmap(const_cast<unsigned char*>(FData), FSize);
}
