// The random source of the computer's choice. By default one generator, seeded once from the
// high-resolution clock; tests install a hook to make the choice deterministic.
#pragma once

#include <cstddef>
#include <functional>

// Returns an index in [0, n) for n > 0.
using TRandomIndex = std::function<size_t(size_t n)>;

// A uniform index in [0, n) from the run's generator, seeded from the clock at first use.
size_t ClockSeededIndex(size_t n);

// The source the game uses: the hook when one is set, ClockSeededIndex otherwise.
const TRandomIndex& GameRandomIndex();
// Pass {} to go back to the clock.
void SetGameRandomIndex(TRandomIndex hook);
