#include "store/db/child_reader.h"

#include "store/db/db_error.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// Set by sanitizer and fuzzing runtimes; a crash in the child must not run the parent's
// death callback (a fuzzer would record the parent's current input as a crash).
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

// A frame larger than this is taken for garbage: values are bound at 1 MiB each.
constexpr uint32_t kMaxFrameBytes = 256u << 20;

void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            _exit(3); // the parent has gone
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void AppendU32(std::string& out, uint32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}

uint32_t ReadU32(const std::string& in, size_t& pos) {
    if (in.size() - pos < 4) {
        throw std::length_error("short frame");
    }
    uint32_t v = 0;
    std::memcpy(&v, in.data() + pos, 4);
    pos += 4;
    return v;
}

[[noreturn]] void RunChild(const TChildReader::TWork& work, int fd) {
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGPIPE, SIGTERM}) {
        std::signal(sig, SIG_DFL);
    }
    if (__sanitizer_set_death_callback != nullptr) {
        __sanitizer_set_death_callback(nullptr);
    }
    const int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0) {
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2); // the library's own chatter is not the program's output
    }
    TChildFrameWriter writer(fd);
    try {
        work(writer);
        writer.Write('Z', {});
    } catch (const std::exception& e) {
        writer.Write('X', {e.what()});
    } catch (...) {
        writer.Write('X', {"Unknown error."});
    }
    _exit(0); // no exit handlers of the parent in the child
}

} // namespace

void TChildFrameWriter::Write(char kind, const std::vector<std::string>& items) {
    std::string body;
    AppendU32(body, static_cast<uint32_t>(items.size()));
    for (const std::string& item : items) {
        AppendU32(body, static_cast<uint32_t>(item.size()));
        body += item;
    }
    std::string head(1, kind);
    AppendU32(head, static_cast<uint32_t>(body.size()));
    WriteAll(FFd, head.data(), head.size());
    WriteAll(FFd, body.data(), body.size());
}

TChildReader::TChildReader(TWork work, std::chrono::milliseconds quietLimit,
                           std::string failureMessage)
    : FQuietLimit(quietLimit), FFailureMessage(std::move(failureMessage)) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw TDbError("Cannot start the database reader: " + std::string(std::strerror(errno)));
    }
    const pid_t pid = fork();
    if (pid < 0) {
        const int err = errno;
        close(fds[0]);
        close(fds[1]);
        throw TDbError("Cannot start the database reader: " + std::string(std::strerror(err)));
    }
    if (pid == 0) {
        close(fds[0]);
        RunChild(work, fds[1]);
    }
    close(fds[1]);
    FPid = pid;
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
    if (FPid > 0) {
        kill(FPid, SIGKILL); // harmless when it has already ended; it is our unreaped child
        while (waitpid(FPid, nullptr, 0) < 0 && errno == EINTR) {
        }
        FPid = -1;
    }
}

void TChildReader::Fail(const std::string& message) {
    Stop();
    throw TDbError(message);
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
        return false;
    }
    char head[5];
    ReadExactly(head, sizeof head);
    uint32_t length = 0;
    std::memcpy(&length, head + 1, 4);
    if (length > kMaxFrameBytes) {
        Fail(FFailureMessage);
    }
    std::string body(length, '\0');
    ReadExactly(body.data(), body.size());
    frame.Kind = head[0];
    frame.Items.clear();
    try {
        size_t pos = 0;
        const uint32_t count = ReadU32(body, pos);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t size = ReadU32(body, pos);
            if (body.size() - pos < size) {
                throw std::length_error("short frame");
            }
            frame.Items.emplace_back(body, pos, size);
            pos += size;
        }
        if (pos != body.size()) {
            throw std::length_error("long frame");
        }
    } catch (const std::length_error&) {
        Fail(FFailureMessage);
    }
    if (frame.Kind == 'Z') {
        Stop();
        return false;
    }
    if (frame.Kind == 'X') {
        const std::string message = frame.Items.empty() ? FFailureMessage : frame.Items[0];
        Fail(message);
    }
    return true;
}
