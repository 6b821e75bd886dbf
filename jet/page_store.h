// The file being written, held in memory as whole pages; pages are handed out in order.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "jet/header_layout.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace jet {

class TPageStore {
  public:
    // Appends count zero-filled pages and returns the number of the first.
    uint32_t Allocate(uint32_t count = 1);

    // A page's bytes; only valid until the next Allocate.
    std::span<unsigned char> Page(uint32_t number);

    uint32_t PageCount() const { return static_cast<uint32_t>(bytes_.size() / kPageSize); }
    const std::vector<unsigned char>& Bytes() const { return bytes_; }
    std::vector<unsigned char> TakeBytes() { return std::move(bytes_); }

  private:
    std::vector<unsigned char> bytes_;
};

// Writes a file image to path through a temporary file beside it, so that a failed write
// leaves any earlier file in place. Throws std::runtime_error.
void SaveImage(std::span<const unsigned char> image, const std::string& path);

} // namespace jet
