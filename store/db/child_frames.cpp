// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/child_frames.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void AppendU32(std::string& out, uint32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}

bool ReadU32(const std::string& in, size_t& pos, uint32_t& v) {
    if (in.size() - pos < 4) {
        return false;
    }
    std::memcpy(&v, in.data() + pos, 4);
    pos += 4;
    return true;
}

// Moves `size` bytes through `transfer` (a read or a write of at most n bytes that returns
// what it moved, or -1 with errno), going on after a signal and after a short transfer.
// False at end of file, on an error, or when nothing could be moved.
template <class Byte, class Transfer> bool TransferAll(Byte* data, size_t size, Transfer transfer) {
    while (size > 0) {
        const ssize_t n = transfer(data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadAllFrom(int fd, char* data, size_t size) {
    return TransferAll(data, size, [fd](char* at, size_t n) { return read(fd, at, n); });
}

} // namespace

std::string EncodeFrame(char kind, const std::vector<std::string>& items) {
    size_t total = 4;
    for (const std::string& item : items) {
        total += 4 + item.size();
    }
    std::string out(1, kind);
    out.reserve(5 + total);
    AppendU32(out, static_cast<uint32_t>(total));
    AppendU32(out, static_cast<uint32_t>(items.size()));
    for (const std::string& item : items) {
        AppendU32(out, static_cast<uint32_t>(item.size()));
        out += item;
    }
    return out;
}

bool DecodeFrameBody(const std::string& body, std::vector<std::string>& items) {
    items.clear();
    size_t pos = 0;
    uint32_t count = 0;
    if (!ReadU32(body, pos, count)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = 0;
        if (!ReadU32(body, pos, size) || body.size() - pos < size) {
            return false;
        }
        items.emplace_back(body, pos, size);
        pos += size;
    }
    return pos == body.size();
}

bool WriteAllTo(int fd, const char* data, size_t size) {
    // A socket is written with send() so that a closed peer gives EPIPE rather than SIGPIPE;
    // anything else (a pipe) falls back to write() once send() says it is no socket.
    bool socket = true;
    return TransferAll(data, size, [fd, &socket](const char* at, size_t n) {
        if (socket) {
            const ssize_t sent = send(fd, at, n, MSG_NOSIGNAL);
            if (sent >= 0 || errno != ENOTSOCK) {
                return sent;
            }
            socket = false;
        }
        return write(fd, at, n);
    });
}

bool ReadFrameFrom(int fd, TChildFrame& frame) {
    char head[5];
    if (!ReadAllFrom(fd, head, sizeof head)) {
        return false;
    }
    uint32_t length = 0;
    std::memcpy(&length, head + 1, 4);
    if (length > kMaxFrameBytes) {
        return false;
    }
    std::string body;
    if (!ReadFrameBody(length, body, [fd](char* at, size_t n) { return ReadAllFrom(fd, at, n); })) {
        return false;
    }
    frame.Kind = head[0];
    return DecodeFrameBody(body, frame.Items);
}
