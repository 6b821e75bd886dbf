// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Registers the hint benchmarks (bench/hint_bench.cpp).
void RegisterHintBenchmarks();
