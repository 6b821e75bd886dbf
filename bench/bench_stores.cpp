#include "bench/bench_stores.h"

#include "app/message_box.h"
#include "app/uMain.h"
#include "bench/corpus_tsv.h"
#include "store/text_cp936.h"

#include <cstdlib>
#include <exception>
#include <map>
#include <memory>

const char* StoreLabel(TStoreKind kind) {
    switch (kind) {
    case TStoreKind::Tang300:
        return "唐诗三百首";
    case TStoreKind::QuanTang:
        return "全唐诗";
    case TStoreKind::TangSong:
        return "全唐诗+全宋诗";
    }
    return "";
}

namespace {

void LoadShipped(TBenchStore& store) {
    std::string boxes;
    SetMessageBoxSink([&](const TMessageBoxCall& call) { boxes += AnsiToUtf8(call.Text) + " "; });
    TfrmMain window;
    window.FSourceIndex = 0;
    window.LoadPoems();
    SetMessageBoxSink({});
    if (window.FPoemCount == 0) {
        store.Error = "no poems from db21.mdb: " + boxes;
        return;
    }
    store.Poems = std::move(window.FPoems);
    store.Count = window.FPoemCount;
    window.FPoemCount = 0;
}

void LoadCorpus(TBenchStore& store, const char* dynasty) {
    const char* path = std::getenv("FHL_BENCH_TB100");
    if (path == nullptr || *path == '\0') {
        store.Error = "FHL_BENCH_TB100 is unset (scripts/bench sets it)";
        return;
    }
    TCorpusStore corpus = ReadCorpusStore(path, dynasty);
    store.Poems = std::move(corpus.Poems);
    store.Count = corpus.Count;
}

} // namespace

TBenchStore& BenchStore(TStoreKind kind) {
    static std::map<TStoreKind, std::unique_ptr<TBenchStore>> stores;
    auto& slot = stores[kind];
    if (slot) {
        return *slot;
    }
    slot = std::make_unique<TBenchStore>();
    TBenchStore& store = *slot;
    store.Name = StoreLabel(kind);
    try {
        switch (kind) {
        case TStoreKind::Tang300:
            LoadShipped(store);
            break;
        case TStoreKind::QuanTang:
            LoadCorpus(store, "唐");
            break;
        case TStoreKind::TangSong:
            LoadCorpus(store, "");
            break;
        }
    } catch (const std::exception& e) {
        store.Error = e.what();
    }
    if (store.Error.empty()) {
        store.Index.Build(store.Poems, store.Count);
    }
    return store;
}
