// Packs rows onto data pages (type 0x01) of one owner: a table's rows, long values or
// usage-map rows. Rows fill each page downwards from its end, as Jet lays them out.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "jet/header_layout.h"
#include "jet/page_store.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace jet {

inline constexpr uint32_t kOwnerLongValues = 0x4C41564Cu; // "LVAL" as stored
inline constexpr std::size_t kDataPageHeader = 14;        // up to the row offset table
inline constexpr std::size_t kMaxRowSize = kPageSize - kDataPageHeader - 2;
inline constexpr unsigned kMaxRowsPerPage = 255; // row numbers in pointers are one byte

// Makes a row pointer: page in bits 8-31, row in bits 0-7.
inline uint32_t PageRow(uint32_t page, unsigned row) {
    return (page << 8) | (row & 0xFFu);
}

// Free bytes on a data page after its rows and offsets.
std::size_t DataPageFree(std::span<const unsigned char> page);

class TRowPages {
  public:
    TRowPages(TPageStore& store, uint32_t owner);
    TRowPages(const TRowPages&) = delete;
    TRowPages& operator=(const TRowPages&) = delete;

    // Adds a row (at most kMaxRowSize bytes) on the current page or a new one and returns
    // its pointer. Throws std::length_error for a longer row.
    uint32_t Add(std::span<const unsigned char> row);

    // Stores the page being filled. Call once after the last Add.
    void Finish();

    const std::vector<uint32_t>& Pages() const { return pages_; }
    // Pages where another row could still go (for the free-space maps).
    const std::vector<uint32_t>& PagesWithRoom() const { return withRoom_; }

  private:
    void StartPage();
    void StorePage();

    TPageStore& store_;
    uint32_t owner_;
    std::array<unsigned char, kPageSize> page_{};
    uint32_t pageNumber_ = 0;
    unsigned rowCount_ = 0;
    std::size_t lastStart_ = kPageSize;
    bool open_ = false;
    std::vector<uint32_t> pages_;
    std::vector<uint32_t> withRoom_;
};

// Writes the given rows on an already allocated page: pieces of a long-value chain, each
// alone on its page, and the fixed page 1. The rows must fit together.
void WritePageRows(std::span<unsigned char> page, uint32_t owner,
                   std::span<const std::span<const unsigned char>> rows);

} // namespace jet
