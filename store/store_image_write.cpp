// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/source_identity.h"
#include "store/store_image.h"
#include "store/store_image_layout.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

using namespace store_image;

namespace {

// One buffer to write: where its elements are and how many.
struct TSection {
    uint32_t Part = 0;
    uint32_t Number = 0;
    uint32_t ElementSize = 0;
    const void* Data = nullptr;
    uint64_t Count = 0;
    uint64_t Offset = 0;
};

template <typename TOwner>
void Collect(const TOwner& owner, uint32_t part, std::vector<TSection>& out) {
    uint32_t number = 0;
    owner.ForEachBuffer([&](const auto& buffer) {
        using T = std::remove_cvref_t<decltype(buffer[0])>;
        out.push_back(
            {part, number++, static_cast<uint32_t>(sizeof(T)), buffer.data(), buffer.size(), 0});
    });
}

uint64_t AlignUp(uint64_t at) {
    return (at + kStoreImageAlign - 1) / kStoreImageAlign * kStoreImageAlign;
}

void WriteAll(std::FILE* file, const void* bytes, size_t size, const std::string& path) {
    if (size != 0 && std::fwrite(bytes, 1, size, file) != size) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace

void WriteStoreImage(const std::string& path, const TPoemArray& poems, const TPoemIndex& index,
                     bool hasFame, const TSourceIdentity& source) {
    static_assert(std::endian::native == std::endian::little,
                  "the store image holds the buffers as they are in memory: little-endian");
    if (!index.Covers(poems, static_cast<int>(poems.size()))) {
        throw std::runtime_error("the index does not cover the poems to write");
    }
    std::vector<TSection> sections;
    Collect(poems, kPoemArrayPart, sections);
    Collect(index, kIndexPart, sections);

    const size_t tableEnd = kStoreImageHeaderSize + sections.size() * kStoreImageSectionSize;
    uint64_t at = AlignUp(tableEnd);
    for (TSection& s : sections) {
        s.Offset = at;
        at = AlignUp(at + s.Count * s.ElementSize);
    }
    const uint64_t fileSize = at;

    std::vector<unsigned char> head(tableEnd, 0);
    std::memcpy(head.data() + kMagicAt, kStoreImageMagic, sizeof kStoreImageMagic);
    PutU32(head.data() + kVersionAt, kStoreImageVersion);
    PutU32(head.data() + kHeaderSizeAt, kStoreImageHeaderSize);
    PutU32(head.data() + kSectionsAt, static_cast<uint32_t>(sections.size()));
    PutU32(head.data() + kFlagsAt, hasFame ? kHasFameFlag : 0);
    PutU64(head.data() + kFileSizeAt, fileSize);
    PutU64(head.data() + kKeyHashAt, KeyHashCheck());
    PutU64(head.data() + kSourceSizeAt, source.Size);
    PutU64(head.data() + kSourceMtimeAt, static_cast<uint64_t>(source.MtimeNs));
    PutU32(head.data() + kSourceCounterAt, source.ChangeCounter);
    PutU64(head.data() + kSourceHeadAt, source.HeadHash);
    PutU64(head.data() + kSourceTailAt, source.TailHash);
    for (size_t i = 0; i < sections.size(); ++i) {
        unsigned char* entry = head.data() + kStoreImageHeaderSize + i * kStoreImageSectionSize;
        PutU32(entry + kPartAt, sections[i].Part);
        PutU32(entry + kNumberAt, sections[i].Number);
        PutU32(entry + kElementSizeAt, sections[i].ElementSize);
        PutU64(entry + kOffsetAt, sections[i].Offset);
        PutU64(entry + kCountAt, sections[i].Count);
    }
    uint64_t sum = Fnv1a64(head.data(), kChecksumAt);
    sum = Fnv1a64(head.data() + kStoreImageHeaderSize, tableEnd - kStoreImageHeaderSize, sum);
    PutU64(head.data() + kChecksumAt, sum);

    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("cannot create " + temporary);
    }
    try {
        WriteAll(file, head.data(), head.size(), temporary);
        uint64_t written = head.size();
        static const unsigned char kZeros[kStoreImageAlign] = {};
        for (const TSection& s : sections) {
            WriteAll(file, kZeros, s.Offset - written, temporary);
            WriteAll(file, s.Data, s.Count * s.ElementSize, temporary);
            written = s.Offset + s.Count * s.ElementSize;
        }
        WriteAll(file, kZeros, fileSize - written, temporary);
        if (std::fflush(file) != 0) {
            throw std::runtime_error("cannot write " + temporary);
        }
    } catch (...) {
        std::fclose(file);
        std::remove(temporary.c_str());
        throw;
    }
    if (std::fclose(file) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot write " + path);
    }
}
