// The framing between the program and a reader child: each message is a kind letter and a
// list of byte strings, sent as kind, body length (u32) and the body: item count (u32), then
// each item as its length (u32) and its bytes. Lengths are in this machine's byte order:
// both ends are built together.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>

#include <cstdint>
#include <string>
#include <vector>

struct TChildFrame {
    char Kind = 0;
    std::vector<std::string> Items;
};

// A frame larger than this is taken for garbage: values are bound at 1 MiB each.
constexpr uint32_t kMaxFrameBytes = 256u << 20;

// Reads a frame body of length bytes through read(at, n) (true when all n came) in steps, so
// that memory grows with the bytes that really arrive, never with what a garbled head claims.
template <typename TRead> bool ReadFrameBody(uint32_t length, std::string& body, TRead&& read) {
    constexpr size_t kStep = size_t{1} << 20;
    body.clear();
    while (body.size() < length) {
        const size_t at = body.size();
        const size_t n = std::min<size_t>(kStep, length - at);
        body.resize(at + n);
        if (!read(body.data() + at, n)) {
            return false;
        }
    }
    return true;
}

// The whole frame as bytes.
std::string EncodeFrame(char kind, const std::vector<std::string>& items);

// Splits a frame body into items; false when the body does not hold exactly that.
bool DecodeFrameBody(const std::string& body, std::vector<std::string>& items);

// Writes every byte (no SIGPIPE on a socket whose peer has gone); false when the peer has
// gone or the write fails.
bool WriteAllTo(int fd, const char* data, size_t size);

// Blocking read of one whole frame; false at the end of the stream or on a broken frame.
bool ReadFrameFrom(int fd, TChildFrame& frame);
