#include "game/random_index.h"

#include <chrono>
#include <random>

namespace {

TRandomIndex& Hook() {
    static TRandomIndex hook;
    return hook;
}

const TRandomIndex& Default() {
    static const TRandomIndex source = ClockSeededIndex;
    return source;
}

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

const TRandomIndex& GameRandomIndex() {
    return Hook() ? Hook() : Default();
}

void SetGameRandomIndex(TRandomIndex hook) {
    Hook() = std::move(hook);
}
