// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ui_test_support.h"

#include "store/text_cp936.h"

#include <cstdio>
#include <utility>

namespace {

std::vector<TMessageBoxSink>& Listeners() {
    static std::vector<TMessageBoxSink> listeners;
    return listeners;
}

} // namespace

void PushErrorBoxListener(TMessageBoxSink sink) {
    Listeners().push_back(std::move(sink));
}

void PopErrorBoxListener() {
    Listeners().pop_back();
}

void ErrorBoxToListener(const TMessageBoxCall& call) {
    if (Listeners().empty()) {
        std::fprintf(stderr, "error box (not shown): %s\n", AnsiToUtf8(call.Text).c_str());
        return;
    }
    Listeners().back()(call);
}

TMessageBoxRecorder::TMessageBoxRecorder() {
    PushErrorBoxListener(Sink());
}

TMessageBoxRecorder::~TMessageBoxRecorder() {
    PopErrorBoxListener();
}

TMessageBoxSink TMessageBoxRecorder::Sink() {
    return [this](const TMessageBoxCall& call) { Calls.push_back(call); };
}
