// Little-endian reads and writes on byte buffers; every integer in a Jet file is little-endian.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace jet {

inline void PutU8(std::span<unsigned char> buf, std::size_t off, unsigned value) {
    buf[off] = static_cast<unsigned char>(value & 0xFFu);
}

inline void PutU16(std::span<unsigned char> buf, std::size_t off, unsigned value) {
    buf[off] = static_cast<unsigned char>(value & 0xFFu);
    buf[off + 1] = static_cast<unsigned char>((value >> 8) & 0xFFu);
}

inline void PutU32(std::span<unsigned char> buf, std::size_t off, uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        buf[off + i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFFu);
    }
}

inline unsigned GetU16(std::span<const unsigned char> buf, std::size_t off) {
    return static_cast<unsigned>(buf[off]) | (static_cast<unsigned>(buf[off + 1]) << 8);
}

inline uint32_t GetU32(std::span<const unsigned char> buf, std::size_t off) {
    uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v |= static_cast<uint32_t>(buf[off + i]) << (8 * i);
    }
    return v;
}

} // namespace jet
