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

} // namespace

size_t ClockSeededIndex(size_t n) {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::mt19937_64 generator(static_cast<uint64_t>(ticks));
    return std::uniform_int_distribution<size_t>(0, n - 1)(generator);
}

const TRandomIndex& GameRandomIndex() {
    return Hook() ? Hook() : Default();
}

void SetGameRandomIndex(TRandomIndex hook) {
    Hook() = std::move(hook);
}
