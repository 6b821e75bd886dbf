// Per-run timings kept in full, so that medians and the worst case can be reported.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <sys/resource.h>
#include <vector>

class TTimings {
  public:
    void Add(double seconds) { FSeconds.push_back(seconds); }
    bool Empty() const { return FSeconds.empty(); }
    double Median() const {
        if (FSeconds.empty()) {
            return 0;
        }
        std::vector<double> v = FSeconds;
        const size_t mid = v.size() / 2;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
        if (v.size() % 2 == 1) {
            return v[mid];
        }
        const double upper = v[mid];
        return (upper +
                *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid))) /
               2;
    }
    double Min() const {
        return FSeconds.empty() ? 0 : *std::min_element(FSeconds.begin(), FSeconds.end());
    }
    double Max() const {
        return FSeconds.empty() ? 0 : *std::max_element(FSeconds.begin(), FSeconds.end());
    }

  private:
    std::vector<double> FSeconds;
};

class TStopwatch {
  public:
    TStopwatch() : FStart(std::chrono::steady_clock::now()) {}
    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
    }

  private:
    std::chrono::steady_clock::time_point FStart;
};

// CPU time of this process and of the children it has waited for, in seconds: beside the
// wall-clock time it shows how much of a figure was spent waiting for a busy machine.
inline double CpuSecondsWithChildren() {
    timespec self{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &self);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    auto tv = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return static_cast<double>(self.tv_sec) + static_cast<double>(self.tv_nsec) / 1e9 +
           tv(children.ru_utime) + tv(children.ru_stime);
}
