#pragma once

// Registers the turn benchmarks (bench/turn_bench.cpp).
void RegisterTurnBenchmarks();
