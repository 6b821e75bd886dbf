// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/usage_map.h"

#include "jet/bytes_le.h"

#include <algorithm>
#include <stdexcept>

namespace jet {

namespace {

constexpr unsigned char kInlineMap = 0x00;
constexpr unsigned char kPagedMap = 0x01;
constexpr std::size_t kAccessBitmapBytes = 64; // the size Access gives small maps
constexpr std::size_t kAccessPagePointers = 17;
constexpr std::size_t kBitmapPageHeader = 4;
constexpr uint32_t kPagesPerBitmapPage = (kPageSize - kBitmapPageHeader) * 8;

void SetBit(std::span<unsigned char> bits, uint32_t index) {
    bits[index / 8] = static_cast<unsigned char>(bits[index / 8] | (1u << (index % 8)));
}

bool BitSet(std::span<const unsigned char> bits, std::size_t index) {
    return (bits[index / 8] >> (index % 8)) & 1u;
}

} // namespace

std::vector<unsigned char> BuildUsageMap(TPageStore& store, std::span<const uint32_t> pagesIn,
                                         std::size_t maxInlineBitmap) {
    std::vector<uint32_t> pages(pagesIn.begin(), pagesIn.end());
    std::sort(pages.begin(), pages.end());
    if (!pages.empty() && pages.front() == 0) {
        throw std::invalid_argument("page 0 cannot be in a usage map");
    }
    const uint32_t start = pages.empty() ? 0 : pages.front() & ~7u;
    const std::size_t span = pages.empty() ? 0 : pages.back() - start + 1;
    const std::size_t bitmapBytes = std::max(kAccessBitmapBytes, (span + 7) / 8);

    if (bitmapBytes <= maxInlineBitmap) {
        std::vector<unsigned char> row(5 + bitmapBytes, 0);
        PutU8(row, 0, kInlineMap);
        PutU32(row, 1, start);
        const auto bits = std::span(row).subspan(5);
        for (uint32_t page : pages) {
            SetBit(bits, page - start);
        }
        return row;
    }

    const std::size_t pointers =
        std::max<std::size_t>(kAccessPagePointers, pages.back() / kPagesPerBitmapPage + 1);
    std::vector<unsigned char> row(1 + 4 * pointers, 0);
    PutU8(row, 0, kPagedMap);
    std::size_t i = 0;
    while (i < pages.size()) {
        const uint32_t slot = pages[i] / kPagesPerBitmapPage;
        const uint32_t bitmapPage = store.Allocate();
        const auto page = store.Page(bitmapPage);
        PutU8(page, 0, 0x05);
        PutU8(page, 1, 0x01);
        const auto bits = page.subspan(kBitmapPageHeader);
        for (; i < pages.size() && pages[i] / kPagesPerBitmapPage == slot; ++i) {
            SetBit(bits, pages[i] % kPagesPerBitmapPage);
        }
        PutU32(row, 1 + 4 * slot, bitmapPage);
    }
    return row;
}

std::vector<uint32_t> ReadUsageMap(const std::vector<unsigned char>& file,
                                   std::span<const unsigned char> row) {
    std::vector<uint32_t> pages;
    if (row.empty()) {
        throw std::runtime_error("empty usage map");
    }
    if (row[0] == kInlineMap && row.size() >= 5) {
        const uint32_t start = GetU32(row, 1);
        const auto bits = row.subspan(5);
        for (std::size_t k = 0; k < bits.size() * 8; ++k) {
            if (BitSet(bits, k)) {
                pages.push_back(start + static_cast<uint32_t>(k));
            }
        }
        return pages;
    }
    if (row[0] != kPagedMap) {
        throw std::runtime_error("unknown usage map type");
    }
    for (std::size_t slot = 0; 1 + 4 * slot + 4 <= row.size(); ++slot) {
        const uint32_t bitmapPage = GetU32(row, 1 + 4 * slot);
        if (bitmapPage == 0) {
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(bitmapPage) * kPageSize;
        if (at + kPageSize > file.size()) {
            throw std::runtime_error("usage map names a page past the end of the file");
        }
        const auto bits =
            std::span(file).subspan(at + kBitmapPageHeader, kPageSize - kBitmapPageHeader);
        for (std::size_t k = 0; k < bits.size() * 8; ++k) {
            if (BitSet(bits, k)) {
                pages.push_back(static_cast<uint32_t>(slot * kPagesPerBitmapPage + k));
            }
        }
    }
    return pages;
}

} // namespace jet
