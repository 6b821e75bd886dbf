// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/large_block.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

// Under the address sanitizer every block stays on the heap, where overruns are caught.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FHL_HEAP_BLOCKS_ONLY 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FHL_HEAP_BLOCKS_ONLY 1
#endif
#if defined(__linux__) && !defined(FHL_HEAP_BLOCKS_ONLY)
#define FHL_MAPPED_BLOCKS 1
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#ifdef FHL_MAPPED_BLOCKS
// From this size on a block is mapped on its own.
constexpr size_t kMappedFrom = size_t{256} << 10;
bool Mapped(size_t bytes) {
    return bytes >= kMappedFrom;
}

// Makes the pages of a newly added stretch present in one call: a buffer grows because it is
// about to be filled, and taking a page fault for each page costs several times as much,
// above all in a virtual machine. Where the kernel cannot, the pages come on first touch.
void Populate(void* block, size_t fromBytes, size_t toBytes) {
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t from = (fromBytes + page - 1) / page * page;
    if (toBytes > from) {
        madvise(static_cast<char*>(block) + from, toBytes - from, MADV_POPULATE_WRITE);
    }
#else
    (void)block;
    (void)fromBytes;
    (void)toBytes;
#endif
}
#endif

} // namespace

void* ResizeBlock(void* block, size_t oldBytes, size_t newBytes) {
#ifdef FHL_MAPPED_BLOCKS
    if (block == nullptr) {
        oldBytes = 0;
    }
    if (Mapped(newBytes)) {
        void* out = nullptr;
        if (Mapped(oldBytes)) {
            out = mremap(block, oldBytes, newBytes, MREMAP_MAYMOVE);
        } else {
            out =
                mmap(nullptr, newBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (out != MAP_FAILED && oldBytes > 0) {
                std::memcpy(out, block, oldBytes);
                std::free(block);
            }
        }
        if (out == MAP_FAILED) {
            throw std::bad_alloc();
        }
        if (newBytes > oldBytes) {
            Populate(out, Mapped(oldBytes) ? oldBytes : 0, newBytes);
        }
        return out;
    }
    if (Mapped(oldBytes)) {
        void* out = std::malloc(newBytes);
        if (out == nullptr) {
            throw std::bad_alloc();
        }
        std::memcpy(out, block, std::min(oldBytes, newBytes));
        munmap(block, oldBytes);
        return out;
    }
#else
    (void)oldBytes;
#endif
    void* out = std::realloc(block, newBytes);
    if (out == nullptr) {
        throw std::bad_alloc();
    }
    return out;
}

void FreeBlock(void* block, size_t bytes) {
    if (block == nullptr) {
        return;
    }
#ifdef FHL_MAPPED_BLOCKS
    if (Mapped(bytes)) {
        munmap(block, bytes);
        return;
    }
#else
    (void)bytes;
#endif
    std::free(block);
}
