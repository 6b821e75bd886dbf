// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/page_store.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace jet {

uint32_t TPageStore::Allocate(uint32_t count) {
    const uint32_t first = PageCount();
    // Row pointers keep the page number in 24 bits.
    if (static_cast<uint64_t>(first) + count > 0xFFFFFFu) {
        throw std::length_error("the database would exceed the largest Access file");
    }
    bytes_.resize(bytes_.size() + static_cast<std::size_t>(count) * kPageSize, 0);
    return first;
}

std::span<unsigned char> TPageStore::Page(uint32_t number) {
    if (number >= PageCount()) {
        throw std::out_of_range("page number past the end of the file");
    }
    return std::span(bytes_).subspan(static_cast<std::size_t>(number) * kPageSize, kPageSize);
}

void SaveImage(std::span<const unsigned char> image, const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    fs::path temp = target;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw std::runtime_error("cannot create " + temp.string());
        }
        out.write(reinterpret_cast<const char*>(image.data()),
                  static_cast<std::streamsize>(image.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw std::runtime_error("cannot replace " + path + ": " + ec.message());
    }
}

} // namespace jet
