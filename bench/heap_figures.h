// The allocator's own figures, to tell a program that holds more data from an allocator that
// keeps pages the program gave back: bytes in use, bytes free but kept, and the resident
// memory once the free pages are returned to the system (glibc's malloc_trim).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fstream>
#include <malloc.h>
#include <string>

struct THeapKiB {
    long InUse = 0;    // allocated and not freed (the main arena and mapped blocks)
    long FreeKept = 0; // freed, still held by the allocator
};

inline THeapKiB HeapKiB() {
    const struct mallinfo2 info = mallinfo2();
    return THeapKiB{static_cast<long>((info.uordblks + info.hblkhd) / 1024),
                    static_cast<long>(info.fordblks / 1024)};
}

inline long ResidentKiBNow() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// Resident memory after the allocator has given its free pages back. Changes nothing the
// program holds; call it only once the figures before it are taken.
inline long ResidentKiBAfterTrim() {
    malloc_trim(0);
    return ResidentKiBNow();
}
