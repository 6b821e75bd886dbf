// The characters of sentences as the index files them: character codes, the distinct
// characters of a sentence, and the first pass over the sentences that sizes every
// character's delta-coded list of sentence numbers.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/pod_buffer.h"
#include "store/sentence_key.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>

// Character codes: a one-byte character, or a lone last byte, is its byte value (0..0xFF);
// a two-byte character is lead * 256 + trail (0x8000 and up, since a lead is 0x80 or more).
constexpr size_t kCharCodeCount = 0x10000;

inline uint32_t CharCode(std::string_view text, size_t pos, size_t len) {
    const auto b = static_cast<unsigned char>(text[pos]);
    return len == 1 ? b : (uint32_t{b} << 8 | static_cast<unsigned char>(text[pos + 1]));
}

// Calls fn(code, delta) once for every distinct character of sentence id: delta is id less
// the number of the last earlier sentence with that character (id itself for the first).
// lastSeen[code] is one more than that number, or 0; it is updated.
template <typename Fn>
void ForEachNewChar(std::string_view text, uint32_t id, TPodBuffer<uint32_t>& lastSeen, Fn fn) {
    const uint32_t mark = id + 1;
    for (size_t pos = 0; pos < text.size();) {
        const size_t len = CharLengthAt(text, pos);
        const uint32_t code = CharCode(text, pos, len);
        pos += len;
        const uint32_t seen = lastSeen[code];
        if (seen != mark) {
            lastSeen[code] = mark;
            fn(code, seen == 0 ? id : id - (seen - 1));
        }
    }
}

inline size_t VarintSize(uint32_t v) {
    size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

inline uint8_t* PutVarint(uint8_t* at, uint32_t v) {
    while (v >= 0x80) {
        *at++ = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
    }
    *at++ = static_cast<uint8_t>(v);
    return at;
}

// Per character, how many sentences hold it and how many bytes their list takes, for
// sentences added in ascending number order.
struct TPostingCounts {
    TPodBuffer<uint32_t> Bytes;    // at code + 1, so that a running sum gives the starts
    TPodBuffer<uint32_t> Count;    // at code
    TPodBuffer<uint32_t> LastSeen; // see ForEachNewChar
    uint64_t Total = 0;

    TPostingCounts() {
        Bytes.resize(kCharCodeCount + 1);
        Count.resize(kCharCodeCount);
        LastSeen.resize(kCharCodeCount);
    }

    // std::length_error when the lists would pass 4 GiB.
    void Add(std::string_view text, uint32_t id) {
        ForEachNewChar(text, id, LastSeen, [&](uint32_t code, uint32_t delta) {
            const size_t bytes = VarintSize(delta);
            Bytes[code + 1] += static_cast<uint32_t>(bytes);
            Total += bytes;
            ++Count[code];
        });
        if (Total > std::numeric_limits<uint32_t>::max()) {
            throw std::length_error("too many sentences for the poem index");
        }
    }
};
