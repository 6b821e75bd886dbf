// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/random_index.h"

#include <chrono>
#include <memory>
#include <random>

namespace {

// One generator for the run, seeded from the clock at its first use: draws made close
// together stay independent, as they would not with a fresh seed from the clock each time.
std::mt19937_64& Generator() {
    static std::mt19937_64 generator(static_cast<uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return generator;
}

} // namespace

size_t ClockSeededIndex(size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(Generator());
}

TRandomIndex SeededIndex(uint64_t seed) {
    auto generator = std::make_shared<std::mt19937_64>(seed);
    return [generator](size_t n) {
        return std::uniform_int_distribution<size_t>(0, n - 1)(*generator);
    };
}
