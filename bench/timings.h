// Per-run timings kept in full, so that medians and the worst case can be reported.
#pragma once

#include <algorithm>
#include <chrono>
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
