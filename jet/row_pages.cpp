// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/row_pages.h"

#include "jet/bytes_le.h"

#include <algorithm>
#include <stdexcept>

namespace jet {

namespace {

constexpr std::size_t kFreeOffset = 2;
constexpr std::size_t kOwnerOffset = 4;
constexpr std::size_t kRowCountOffset = 12;
// A page with less room than this would only take the smallest rows.
constexpr std::size_t kRoomWorthListing = 16;

void StartDataPage(std::span<unsigned char> page, uint32_t owner) {
    std::fill(page.begin(), page.end(), 0);
    PutU8(page, 0, 0x01);
    PutU8(page, 1, 0x01);
    PutU16(page, kFreeOffset, kPageSize - kDataPageHeader);
    PutU32(page, kOwnerOffset, owner);
}

} // namespace

std::size_t DataPageFree(std::span<const unsigned char> page) {
    return GetU16(page, kFreeOffset);
}

TRowPages::TRowPages(TPageStore& store, uint32_t owner) : store_(store), owner_(owner) {}

void TRowPages::StartPage() {
    pageNumber_ = store_.Allocate();
    StartDataPage(page_, owner_);
    rowCount_ = 0;
    lastStart_ = kPageSize;
    open_ = true;
    pages_.push_back(pageNumber_);
}

void TRowPages::StorePage() {
    std::copy(page_.begin(), page_.end(), store_.Page(pageNumber_).begin());
    if (DataPageFree(page_) >= kRoomWorthListing && rowCount_ < kMaxRowsPerPage) {
        withRoom_.push_back(pageNumber_);
    }
    open_ = false;
}

uint32_t TRowPages::Add(std::span<const unsigned char> row) {
    if (row.size() > kMaxRowSize) {
        throw std::length_error("a row of " + std::to_string(row.size()) +
                                " bytes does not fit on a page");
    }
    const auto fits = [&] {
        return rowCount_ < kMaxRowsPerPage &&
               lastStart_ >= row.size() + kDataPageHeader + 2 * (rowCount_ + 1);
    };
    if (open_ && !fits()) {
        StorePage();
    }
    if (!open_) {
        StartPage();
    }
    lastStart_ -= row.size();
    std::copy(row.begin(), row.end(), page_.begin() + static_cast<std::ptrdiff_t>(lastStart_));
    PutU16(page_, kDataPageHeader + 2 * rowCount_, static_cast<unsigned>(lastStart_));
    ++rowCount_;
    PutU16(page_, kRowCountOffset, rowCount_);
    PutU16(page_, kFreeOffset, static_cast<unsigned>(lastStart_ - kDataPageHeader - 2 * rowCount_));
    return PageRow(pageNumber_, rowCount_ - 1);
}

void TRowPages::Finish() {
    if (open_) {
        StorePage();
    }
}

void WritePageRows(std::span<unsigned char> page, uint32_t owner,
                   std::span<const std::span<const unsigned char>> rows) {
    StartDataPage(page, owner);
    std::size_t start = kPageSize;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() + kDataPageHeader + 2 * (r + 1) > start) {
            throw std::length_error("rows do not fit on one page");
        }
        start -= rows[r].size();
        std::copy(rows[r].begin(), rows[r].end(),
                  page.begin() + static_cast<std::ptrdiff_t>(start));
        PutU16(page, kDataPageHeader + 2 * r, static_cast<unsigned>(start));
    }
    PutU16(page, kRowCountOffset, static_cast<unsigned>(rows.size()));
    PutU16(page, kFreeOffset, static_cast<unsigned>(start - kDataPageHeader - 2 * rows.size()));
}

} // namespace jet
