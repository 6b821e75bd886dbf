// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Registers the load and start-up benchmarks (bench/load_bench.cpp).
void RegisterLoadBenchmarks();
