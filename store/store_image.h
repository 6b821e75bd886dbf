// The store image: the poem store as loading the shipped 其他诗词 leaves it (the poem array,
// the index over its sentences and whether the source had fame), written once by the data
// build (poems.fhlstore beside poems.sqlite) and mapped read-only at every start, so that
// every copy of the game shares its pages instead of loading and indexing the rows again.
//
// Format, version 1. Every integer is little-endian of fixed width; there are offsets only,
// never pointers.
//
//   header, 128 bytes at offset 0
//      0  8  magic "FHLSTORE"
//      8  4  format version (1)
//     12  4  header size (128)
//     16  4  number of sections N
//     20  4  flags: bit 0 = the source had a FAME column
//     24  8  size of the whole image file in bytes
//     32  8  HashSentenceKey of a fixed text: an index filed by another hash is refused
//     40  8  source size in bytes           } the identity of the poems.sqlite the image
//     48  8  source modification time (ns)  } was built from (store/source_identity.h);
//     56  4  source SQLite change counter   } all but the time must match the configured
//     60  4  zero                           } file before the image is used
//     64  8  hash of the source's first 64 KiB
//     72  8  hash of the source's last 64 KiB
//     80 40  zero
//    120  8  FNV-1a 64 of header bytes 0..119 followed by the section table
//   section table, N entries of 32 bytes from offset 128
//      0  4  part: 0 = poem array, 1 = index
//      4  4  number of the buffer within its part (the order of ForEachBuffer)
//      8  4  size of one element in bytes
//     12  4  zero
//     16  8  offset of the first element in the file (a multiple of 64)
//     24  8  number of elements
//   the sections' elements, each section after the one before it
//
// A section is exactly one TPodBuffer of TPoemArray or TPoemIndex, in the order their
// ForEachBuffer lists them, so adding a buffer there adds a section here; the reader wants
// exactly the sections the program has (their number, parts, order and element sizes), and
// the version goes up whenever what a buffer holds changes meaning.
//
// The reader trusts nothing it maps: header, version, sizes, checksum, that every section
// lies inside the file, and that the tables agree with each other (every offset, count and
// list checked, TPoemArray::MappedPartsAgree and TPoemIndex::AdoptMappedParts) before a
// single poem is read through them.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/poem_array.h"
#include "store/poem_index.h"
#include "store/source_identity.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

inline constexpr char kStoreImageMagic[8] = {'F', 'H', 'L', 'S', 'T', 'O', 'R', 'E'};
inline constexpr uint32_t kStoreImageVersion = 1;
inline constexpr size_t kStoreImageHeaderSize = 128;
inline constexpr size_t kStoreImageSectionSize = 32;
inline constexpr size_t kStoreImageAlign = 64;
// The image of 其他诗词, beside the poems.sqlite it is made from.
inline constexpr const char* kStoreImageFile = "poems.fhlstore";

// A store read from an image: its buffers view the mapping, which it keeps.
struct TMappedStore {
    std::shared_ptr<const void> Mapping;
    TPoemArray Poems;
    TPoemIndex Index; // adopted over Poems: Repoint it when Poems moves
    bool HasFame = false;
};

// Writes the image of poems (with the index built over all of them) to path, through a
// temporary file renamed into place. Throws std::runtime_error on a failure to write.
void WriteStoreImage(const std::string& path, const TPoemArray& poems, const TPoemIndex& index,
                     bool hasFame, const TSourceIdentity& source);

// The store of the image at path, when it is whole and was built from a file whose contents
// have the identity source; nothing otherwise, with why saying what did not match.
std::optional<TMappedStore> MapStoreImage(const std::string& path, const TSourceIdentity& source,
                                          std::string& why);

// The same checks on image bytes already in memory (for the fuzz target): the bytes must
// outlive the store, which does not own them.
std::optional<TMappedStore> ReadStoreImage(const unsigned char* bytes, size_t size,
                                           const TSourceIdentity* source, std::string& why);
