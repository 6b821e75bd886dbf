#pragma once

// Registers the near-miss benchmarks (bench/near_miss_bench.cpp).
void RegisterNearMissBenchmarks();
