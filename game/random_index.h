// The random source of the computer's choice, passed to whoever draws: the game gets one
// when it is made (tests give a seeded or fixed one).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Returns an index in [0, n) for n > 0.
using TRandomIndex = std::function<size_t(size_t n)>;

// A uniform index in [0, n) from the run's generator, seeded from the clock at first use.
size_t ClockSeededIndex(size_t n);

// A uniform index in [0, n) from a generator of its own, seeded with seed.
TRandomIndex SeededIndex(uint64_t seed);
