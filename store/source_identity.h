// The identity of a poem database file, cheap to take at every start (no full read): its
// size, its modification time, SQLite's file change counter and hashes of its first and last
// 64 KiB. A store image records the identity of the file it was built from.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct TSourceIdentity {
    uint64_t Size = 0;
    int64_t MtimeNs = 0;        // recorded for people; copies and packages may change it
    uint32_t ChangeCounter = 0; // bytes 24..27 of an SQLite header, 0 for other files
    uint64_t HeadHash = 0;      // of the first 64 KiB
    uint64_t TailHash = 0;      // of the last 64 KiB

    // The same file contents as far as the identity can tell: every part but the time.
    bool SameContents(const TSourceIdentity& other) const {
        return Size == other.Size && ChangeCounter == other.ChangeCounter &&
               HeadHash == other.HeadHash && TailHash == other.TailHash;
    }
};

// The identity of the file at path, or nothing when it cannot be read.
std::optional<TSourceIdentity> ReadSourceIdentity(const std::string& path);

// FNV-1a, 64 bits, continued from hash.
uint64_t Fnv1a64(const void* bytes, size_t size, uint64_t hash = 14695981039346656037ull);
