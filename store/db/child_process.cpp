// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/child_process.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::atomic<unsigned long> gStarted{0};

// Child descriptors are set from copies this high up, so that no mapping overwrites the
// source of another one.
constexpr int kHighFd = 64;

[[noreturn]] void Fail(const std::string& what, int err) {
    throw std::runtime_error(what + ": " + std::strerror(err));
}

std::vector<std::string> Environment(const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& extra : extraEnv) {
            replaced = replaced || extra.substr(0, extra.find('=')) == name;
        }
        if (!replaced) {
            env.push_back(entry);
        }
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& items) {
    std::vector<char*> out;
    for (auto& item : items) {
        out.push_back(item.data());
    }
    out.push_back(nullptr);
    return out;
}

// Owns the spawn attributes and file actions and the high copies of the descriptors.
struct TSpawnSetup {
    posix_spawn_file_actions_t Actions;
    posix_spawnattr_t Attr;
    std::vector<int> Copies;

    // The results of making them; each is destroyed only when it was made.
    int ActionsResult = posix_spawn_file_actions_init(&Actions);
    int AttrResult = posix_spawnattr_init(&Attr);

    ~TSpawnSetup() {
        for (int fd : Copies) {
            close(fd);
        }
        if (AttrResult == 0) {
            posix_spawnattr_destroy(&Attr);
        }
        if (ActionsResult == 0) {
            posix_spawn_file_actions_destroy(&Actions);
        }
    }
};

} // namespace

TChildProcess::TChildProcess(const std::vector<std::string>& argv, const std::vector<TChildFd>& fds,
                             const std::vector<std::string>& extraEnv) {
    if (argv.empty()) {
        throw std::runtime_error("no program to start");
    }
    // Every step of the set-up is checked: a child started without its descriptors or
    // signal state would talk to the wrong files.
    const auto check = [&argv](int rc) {
        if (rc != 0) {
            Fail("cannot start " + argv[0], rc);
        }
    };
    TSpawnSetup setup;
    check(setup.ActionsResult);
    check(setup.AttrResult);
    int topChildFd = 2;
    bool given[3] = {false, false, false};
    for (const TChildFd& fd : fds) {
        const int copy = fcntl(fd.Fd, F_DUPFD_CLOEXEC, kHighFd);
        if (copy < 0) {
            Fail("cannot start " + argv[0], errno);
        }
        setup.Copies.push_back(copy);
        check(posix_spawn_file_actions_adddup2(&setup.Actions, copy, fd.ChildFd));
        topChildFd = std::max(topChildFd, fd.ChildFd);
        if (fd.ChildFd >= 0 && fd.ChildFd < 3) {
            given[fd.ChildFd] = true;
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (!given[i]) {
            check(posix_spawn_file_actions_addopen(&setup.Actions, i, "/dev/null",
                                                   i == 0 ? O_RDONLY : O_WRONLY, 0));
        }
    }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Descriptors some library opened without close-on-exec stay out of the child too.
    check(posix_spawn_file_actions_addclosefrom_np(&setup.Actions, topChildFd + 1));
#endif
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    check(posix_spawnattr_setsigdefault(&setup.Attr, &all));
    check(posix_spawnattr_setsigmask(&setup.Attr, &none));
    check(posix_spawnattr_setflags(&setup.Attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));

    std::vector<std::string> args = argv;
    std::vector<char*> argp = Pointers(args);
    std::vector<std::string> env = Environment(extraEnv);
    std::vector<char*> envp = Pointers(env);
    pid_t pid = -1;
    const bool search = argv[0].find('/') == std::string::npos;
    const int rc =
        search ? posix_spawnp(&pid, argp[0], &setup.Actions, &setup.Attr, argp.data(), envp.data())
               : posix_spawn(&pid, argp[0], &setup.Actions, &setup.Attr, argp.data(), envp.data());
    if (rc != 0) {
        Fail("cannot start " + argv[0], rc);
    }
    FPid = pid;
    gStarted.fetch_add(1, std::memory_order_relaxed);
}

TChildProcess::~TChildProcess() {
    Kill();
}

int TChildProcess::Wait() {
    if (!FStatus) {
        int status = 0;
        while (waitpid(FPid, &status, 0) < 0) {
            if (errno != EINTR) {
                status = -1;
                break;
            }
        }
        FStatus = status;
    }
    return *FStatus;
}

void TChildProcess::Kill() {
    if (FPid > 0 && !FStatus) {
        kill(FPid, SIGKILL); // still our unreaped child, so the pid cannot have been reused
        Wait();
    }
}

unsigned long ChildProcessesStarted() {
    return gStarted.load(std::memory_order_relaxed);
}

TPipe::TPipe() {
    if (pipe2(Fds, O_CLOEXEC) != 0) {
        Fail("pipe", errno);
    }
}

TPipe::~TPipe() {
    Close(0);
    Close(1);
}

void TPipe::Close(int end) {
    if (Fds[end] >= 0) {
        close(Fds[end]);
        Fds[end] = -1;
    }
}

int TPipe::Release(int end) {
    const int fd = Fds[end];
    Fds[end] = -1;
    return fd;
}

TProcessOutput RunProcess(const std::vector<std::string>& argv,
                          const std::vector<std::string>& extraEnv) {
    TPipe out;
    TPipe err;
    TChildProcess child(argv, {{out.Fds[1], 1}, {err.Fds[1], 2}}, extraEnv);
    out.Close(1);
    err.Close(1);
    TProcessOutput result;
    pollfd p[2] = {{out.Fds[0], POLLIN, 0}, {err.Fds[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.Out, &result.Err};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        if (poll(p, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (p[i].fd < 0 || p[i].revents == 0) {
                continue;
            }
            const ssize_t n = read(p[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                p[i].fd = -1;
                --open;
            } else {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            }
        }
    }
    const int status = child.Wait();
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
