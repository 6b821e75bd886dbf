// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Registers the turn benchmarks (bench/turn_bench.cpp).
void RegisterTurnBenchmarks();
