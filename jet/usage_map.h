// Usage maps: the rows through which readers find a table's data pages (and Jet its pages
// with free space).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "jet/page_store.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace jet {

// Largest inline bitmap kept in the map row itself (about 32,000 pages from its start).
inline constexpr std::size_t kMaxInlineBitmap = 4000;

// Builds the row of a map listing exactly the given pages. An inline bitmap (type 0)
// when the pages span at most maxInlineBitmap bytes of bits; otherwise a map of bitmap
// pages (type 1), which are allocated from store.
std::vector<unsigned char> BuildUsageMap(TPageStore& store, std::span<const uint32_t> pages,
                                         std::size_t maxInlineBitmap = kMaxInlineBitmap);

// The pages a map row lists, read back as the readers do (for tests and checks).
std::vector<uint32_t> ReadUsageMap(const std::vector<unsigned char>& file,
                                   std::span<const unsigned char> row);

} // namespace jet
