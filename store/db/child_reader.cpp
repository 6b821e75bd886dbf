// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/child_reader.h"

#include "store/db/db_error.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

TChildReader::TChildReader(const std::vector<std::string>& argv, int channelFd,
                           std::chrono::milliseconds quietLimit, std::string failureMessage)
    : FQuietLimit(quietLimit), FFailureMessage(std::move(failureMessage)) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
        throw TDbError("Cannot start the database reader: " + std::string(std::strerror(errno)));
    }
    try {
        FChild = std::make_unique<TChildProcess>(argv, std::vector<TChildFd>{{fds[1], channelFd}});
    } catch (const std::exception& e) {
        close(fds[0]);
        close(fds[1]);
        throw TDbError("Cannot start the database reader: " + std::string(e.what()));
    }
    close(fds[1]);
    FFd = fds[0];
}

TChildReader::~TChildReader() {
    Stop();
}

void TChildReader::Stop() {
    if (FFd >= 0) {
        close(FFd);
        FFd = -1;
    }
    FChild.reset(); // killed when still running, and reaped
}

void TChildReader::Fail(const std::string& message) {
    Stop();
    throw TDbError(message);
}

void TChildReader::Send(char kind, const std::vector<std::string>& items) {
    if (FFd < 0) {
        throw TDbError(FFailureMessage);
    }
    const std::string frame = EncodeFrame(kind, items);
    if (!WriteAllTo(FFd, frame.data(), frame.size())) {
        Fail(FFailureMessage);
    }
}

void TChildReader::ReadExactly(char* buffer, size_t size) {
    while (size > 0) {
        pollfd p{FFd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(FQuietLimit.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            Fail(FFailureMessage); // quiet too long: taken for an endless loop
        }
        const ssize_t n = read(FFd, buffer, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            Fail(FFailureMessage); // the child died before it finished
        }
        buffer += n;
        size -= static_cast<size_t>(n);
    }
}

bool TChildReader::Next(TChildFrame& frame) {
    if (FFd < 0) {
        throw TDbError(FFailureMessage);
    }
    char head[5];
    ReadExactly(head, sizeof head);
    uint32_t length = 0;
    std::memcpy(&length, head + 1, 4);
    if (length > kMaxFrameBytes) {
        Fail(FFailureMessage);
    }
    std::string body;
    ReadFrameBody(length, body, [this](char* at, size_t n) {
        ReadExactly(at, n);
        return true;
    });
    frame.Kind = head[0];
    if (!DecodeFrameBody(body, frame.Items)) {
        Fail(FFailureMessage);
    }
    if (frame.Kind == 'Z') {
        return false;
    }
    if (frame.Kind == 'X') {
        throw TDbError(frame.Items.empty() ? FFailureMessage : frame.Items[0]);
    }
    return true;
}
