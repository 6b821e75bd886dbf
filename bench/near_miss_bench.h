// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Registers the near-miss benchmarks (bench/near_miss_bench.cpp).
void RegisterNearMissBenchmarks();
