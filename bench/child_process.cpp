// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/child_process.h"

#include "bench/timings.h"
#include "store/db/child_process.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

TChildResult RunChild(const std::vector<std::string>& argv,
                      const std::vector<std::string>& extraEnv) {
    TPipe out;
    TChildResult result;
    TStopwatch clock;
    TChildProcess child(argv, {{out.Fds[1], 1}}, extraEnv);
    out.Close(1);
    std::string text;
    bool haveLine = false;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(out.Fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        text.append(buf, static_cast<size_t>(n));
        if (!haveLine && text.find('\n') != std::string::npos) {
            haveLine = true;
            result.FirstLineSeconds = clock.Seconds();
            result.FirstLine = text.substr(0, text.find('\n'));
        }
    }
    out.Close(0);
    const int status = child.Wait();
    result.ExitSeconds = clock.Seconds();
    if (!haveLine && !text.empty()) {
        result.FirstLine = text;
    }
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
