// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/computer_level.h"

#include <algorithm>
#include <numeric>

int32_t KnownPoemCount(int32_t count, TComputerLevel level) {
    if (count <= 0) {
        return 0;
    }
    int32_t share = 1;
    switch (level) {
    case TComputerLevel::Erudite:
        return count;
    case TComputerLevel::Practiced:
        share = 5;
        break;
    case TComputerLevel::Beginner:
        share = 20;
        break;
    }
    return (count + share - 1) / share;
}

std::vector<uint8_t> KnownPoems(const TPoemStore& store, TComputerLevel level) {
    if (level == TComputerLevel::Erudite || !store.HasFame()) {
        return {};
    }
    const TPoemArray& poems = store.Poems();
    const int32_t n = store.Count();
    std::vector<int32_t> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&poems](int32_t a, int32_t b) {
        return poems[static_cast<size_t>(a)].Fame > poems[static_cast<size_t>(b)].Fame;
    });
    std::vector<uint8_t> known(static_cast<size_t>(n), 0);
    const int32_t take = KnownPoemCount(n, level);
    for (int32_t i = 0; i < take; ++i) {
        known[static_cast<size_t>(order[static_cast<size_t>(i)])] = 1;
    }
    return known;
}
