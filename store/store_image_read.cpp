// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/check_beside.h"
#include "store/mapped_file.h"
#include "store/store_image.h"
#include "store/store_image_layout.h"

#include <bit>
#include <cstring>
#include <vector>

using namespace store_image;

namespace {

bool Fail(std::string& why, std::string what) {
    why = std::move(what);
    return false;
}

// Fills the buffers of owner, in the order it lists them, as views of the sections of its
// part. False when a section is not the one the buffer expects or lies outside the bytes.
template <typename TOwner>
bool ViewSections(TOwner& owner, uint32_t part, const unsigned char* bytes, size_t size,
                  size_t& next, size_t sections, std::string& why) {
    bool ok = true;
    uint32_t number = 0;
    owner.ForEachBuffer([&](auto& buffer) {
        using TBuffer = std::remove_cvref_t<decltype(buffer)>;
        using T = std::remove_cvref_t<decltype(std::as_const(buffer)[0])>;
        if (!ok) {
            return;
        }
        if (next >= sections) {
            ok = Fail(why, "fewer sections than the store has buffers");
            return;
        }
        const unsigned char* entry = bytes + kStoreImageHeaderSize + next * kStoreImageSectionSize;
        ++next;
        const uint64_t offset = GetU64(entry + kOffsetAt);
        const uint64_t count = GetU64(entry + kCountAt);
        if (GetU32(entry + kPartAt) != part || GetU32(entry + kNumberAt) != number++ ||
            GetU32(entry + kElementSizeAt) != sizeof(T)) {
            ok = Fail(why, "a section is not the buffer the store has in its place");
            return;
        }
        if (offset % kStoreImageAlign != 0 || offset > size ||
            count > (size - offset) / sizeof(T)) {
            ok = Fail(why, "a section lies outside the file");
            return;
        }
        buffer = TBuffer::View(reinterpret_cast<const T*>(bytes + offset), count);
    });
    return ok;
}

// Where store's buffers lie in the file at bytes: the index's first (a turn's first reads),
// then the poem array's from its last to its first, so that its text comes last.
std::vector<TMappedFile::TByteRange> BufferRanges(const TMappedStore& store,
                                                  const unsigned char* bytes) {
    std::vector<TMappedFile::TByteRange> index;
    std::vector<TMappedFile::TByteRange> poems;
    const auto add = [bytes](std::vector<TMappedFile::TByteRange>& to) {
        return [bytes, &to](const auto& buffer) {
            if (!buffer.empty()) {
                const auto* at = reinterpret_cast<const unsigned char*>(buffer.data());
                to.push_back({static_cast<size_t>(at - bytes), buffer.size() * sizeof buffer[0]});
            }
        };
    };
    store.Index.ForEachBuffer(add(index));
    store.Poems.ForEachBuffer(add(poems));
    index.insert(index.end(), poems.rbegin(), poems.rend());
    return index;
}

} // namespace

std::optional<TMappedStore> ReadStoreImage(const unsigned char* bytes, size_t size,
                                           const TSourceIdentity* source, std::string& why) {
    if constexpr (std::endian::native != std::endian::little) {
        why = "this machine does not read little-endian buffers";
        return std::nullopt;
    }
    if (size < kStoreImageHeaderSize ||
        std::memcmp(bytes + kMagicAt, kStoreImageMagic, sizeof kStoreImageMagic) != 0) {
        why = "not a store image";
        return std::nullopt;
    }
    if (GetU32(bytes + kVersionAt) != kStoreImageVersion) {
        why = "format version " + std::to_string(GetU32(bytes + kVersionAt)) + ", not " +
              std::to_string(kStoreImageVersion);
        return std::nullopt;
    }
    const uint64_t sections = GetU32(bytes + kSectionsAt);
    if (GetU32(bytes + kHeaderSizeAt) != kStoreImageHeaderSize ||
        GetU64(bytes + kFileSizeAt) != size ||
        sections > (size - kStoreImageHeaderSize) / kStoreImageSectionSize) {
        why = "the header disagrees with the file's size (cut off?)";
        return std::nullopt;
    }
    const size_t tableEnd = kStoreImageHeaderSize + sections * kStoreImageSectionSize;
    uint64_t sum = Fnv1a64(bytes, kChecksumAt);
    sum = Fnv1a64(bytes + kStoreImageHeaderSize, tableEnd - kStoreImageHeaderSize, sum);
    if (sum != GetU64(bytes + kChecksumAt)) {
        why = "the header's checksum does not match";
        return std::nullopt;
    }
    if (GetU64(bytes + kKeyHashAt) != KeyHashCheck()) {
        why = "the index was filed by another hash of the sentences";
        return std::nullopt;
    }
    if (source != nullptr) {
        TSourceIdentity built;
        built.Size = GetU64(bytes + kSourceSizeAt);
        built.ChangeCounter = GetU32(bytes + kSourceCounterAt);
        built.HeadHash = GetU64(bytes + kSourceHeadAt);
        built.TailHash = GetU64(bytes + kSourceTailAt);
        if (!built.SameContents(*source)) {
            why = "it was built from another poems.sqlite";
            return std::nullopt;
        }
    }

    TMappedStore store;
    store.HasFame = (GetU32(bytes + kFlagsAt) & kHasFameFlag) != 0;
    size_t next = 0;
    if (!ViewSections(store.Poems, kPoemArrayPart, bytes, size, next, sections, why) ||
        !ViewSections(store.Index, kIndexPart, bytes, size, next, sections, why)) {
        return std::nullopt;
    }
    if (next != sections) {
        why = "more sections than the store has buffers";
        return std::nullopt;
    }
    // The array and the index are checked at once: the index's checks need only the array's
    // sizes, and a store is kept only when both agree.
    std::string arrayWhy;
    TCheckBeside array([&store, &arrayWhy] { return store.Poems.MappedPartsAgree(arrayWhy); },
                       size > (size_t{4} << 20));
    const bool indexAgrees = store.Index.AdoptMappedParts(store.Poems, why);
    if (!array.Wait()) {
        why = std::move(arrayWhy);
        return std::nullopt;
    }
    if (!indexAgrees) {
        return std::nullopt;
    }
    return store;
}

std::optional<TMappedStore> MapStoreImage(const std::string& path, const TSourceIdentity& source,
                                          std::string& why) {
    std::shared_ptr<TMappedFile> file = TMappedFile::Open(path, why);
    if (!file) {
        return std::nullopt;
    }
    std::optional<TMappedStore> store = ReadStoreImage(file->Data(), file->Size(), &source, why);
    if (store) {
        // The checks touched what they read; the rest is faulted in off the caller's way.
        TMappedFile::WarmInBackground(file, BufferRanges(*store, file->Data()));
        store->Mapping = std::move(file);
    }
    return store;
}
