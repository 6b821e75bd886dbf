#pragma once

// Registers the load and start-up benchmarks (bench/load_bench.cpp).
void RegisterLoadBenchmarks();
