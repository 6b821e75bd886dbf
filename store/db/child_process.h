// Starting other programs: the one place that makes child processes. A child is always a
// fresh program (posix_spawn, never a copy of this one), so it shares no state, locks or
// exit handlers with the program that started it.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A descriptor of this process that the child gets as ChildFd. Descriptors 0 to 2 that are
// not given go to /dev/null; every other descriptor is closed in the child.
struct TChildFd {
    int Fd;
    int ChildFd;
};

class TChildProcess {
  public:
    // Starts argv[0] (looked up on PATH when it holds no '/') with argv. extraEnv entries
    // (NAME=value) are added to this process's environment, replacing equal names. Signal
    // dispositions and the signal mask start at their defaults. Throws std::runtime_error
    // when the program cannot be started.
    TChildProcess(const std::vector<std::string>& argv, const std::vector<TChildFd>& fds,
                  const std::vector<std::string>& extraEnv = {});
    // Kills the child when it still runs, and reaps it.
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    pid_t Pid() const { return FPid; }
    // Waits for the end; the raw wait status. Later calls return the same status.
    int Wait();
    // Kills (SIGKILL) and reaps; harmless when the child has already ended.
    void Kill();

  private:
    pid_t FPid = -1;
    std::optional<int> FStatus;
};

// How many children this process has started (for tests that check how many a task takes).
unsigned long ChildProcessesStarted();

// A pipe whose two ends are closed on exec; Fds[0] reads, Fds[1] writes. Throws
// std::runtime_error.
struct TPipe {
    TPipe();
    ~TPipe();
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;
    // Closes one end (-1 afterwards).
    void Close(int end);
    // Hands one end over to the caller, who closes it.
    int Release(int end);
    int Fds[2] = {-1, -1};
};

struct TProcessOutput {
    int ExitCode = -1; // -1 when the child did not exit normally (a signal)
    std::string Out;
    std::string Err;
};

// Runs a program to its end and collects its standard output and error.
TProcessOutput RunProcess(const std::vector<std::string>& argv,
                          const std::vector<std::string>& extraEnv = {});
