// A stand-in reader for the child-reader tests: it behaves as its one argument says, on
// descriptor 3 as the real reader does.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/child_frames.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kFd = 3;

void Send(char kind, const std::vector<std::string>& items) {
    const std::string frame = EncodeFrame(kind, items);
    if (!WriteAllTo(kFd, frame.data(), frame.size())) {
        _exit(3);
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "rows") {
        Send('C', {"ID", "CONTENT"});
        Send('R', {"1", std::string("a\0b", 3)});
        Send('R', {"", std::string(3u << 20, 'x')}); // larger than a socket's buffer
        Send('Z', {});
    } else if (mode == "error") {
        Send('X', {"no such table"});
    } else if (mode == "segfault") {
        raise(SIGSEGV);
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "exit") {
        _exit(0);
    } else if (mode == "crash-after-row") {
        Send('R', {"1"});
        raise(SIGBUS);
    } else if (mode == "garbage") {
        const std::string junk = "R\xff\xff\xff\x0f" + std::string(64, '\xee');
        WriteAllTo(kFd, junk.data(), junk.size());
    } else if (mode == "loop") {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    } else if (mode == "stream") {
        for (;;) {
            Send('R', {"row"});
        }
    } else if (mode == "echo") {
        // Answers each request with its items as one row; stays for the next.
        TChildFrame request;
        while (ReadFrameFrom(kFd, request)) {
            Send('R', request.Items);
            Send('Z', {});
        }
    }
    return 0;
}
