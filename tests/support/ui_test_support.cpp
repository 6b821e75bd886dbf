// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ui_test_support.h"

TMessageBoxRecorder::TMessageBoxRecorder() {
    SetMessageBoxSink([this](const TMessageBoxCall& call) { Calls.push_back(call); });
}

TMessageBoxRecorder::~TMessageBoxRecorder() {
    SetMessageBoxSink({});
}
