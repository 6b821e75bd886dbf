// The three poem stores the turn benchmarks play on, each loaded once per run and indexed
// as a load leaves it.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/poem_array.h"
#include "store/poem_index.h"
#include "store/poem_store.h"

#include <string>

struct TBenchStore {
    std::string Name; // as the report shows it (UTF-8)
    // The store the game plays on; the other three read it.
    TPoemStore Store;
    const TPoemArray& Poems = Store.Poems();
    const int32_t& Count = Store.Count();
    const TPoemIndex& Index = Store.Index();
    std::string Error; // why the store could not be made; empty when it is there
};

enum class TStoreKind { Tang300, QuanTang, TangSong };

// Loads on first use: 唐诗三百首 through the game's loader from db21.mdb beside the
// benchmark; the two large ones from TB100 on the benchmark server (FHL_BENCH_PG_TANG,
// FHL_BENCH_PG_ALL), read by the store's row reader.
TBenchStore& BenchStore(TStoreKind kind);
const char* StoreLabel(TStoreKind kind);
