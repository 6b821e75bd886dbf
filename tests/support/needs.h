// A test that cannot run because a tool or a built file is missing skips, saying why; under
// CI (the environment variable CI set) it fails instead, so that a run cannot pass empty.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

inline bool FhlUnderCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::strcmp(ci, "0") != 0 &&
           std::strcmp(ci, "false") != 0;
}

// Records the failure that a missing tool or file is under CI. A fatal failure, so that a
// fixture's SetUp that gives up this way also keeps the test body from running.
inline void FhlFailUnderCi() {
    if (FhlUnderCi())
        FAIL() << "Needed under CI (CI is set): a missing tool or file fails the run; why below";
}

// Used as GTEST_SKIP is: FHL_MISSING() << "why"; it returns from the test body (or SetUp). The
// switch keeps an if/else around it unambiguous, as gtest's own macros do.
#define FHL_MISSING()                                                                              \
    switch (0)                                                                                     \
    case 0:                                                                                        \
    default:                                                                                       \
        if (FhlFailUnderCi(); false) {                                                             \
        } else                                                                                     \
            GTEST_SKIP()
