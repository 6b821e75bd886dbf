// A test that cannot run because a tool or a built file is missing skips, saying why; under
// CI (the environment variable CI set) it fails instead, so that a run cannot pass empty.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

inline bool FhlUnderCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::strcmp(ci, "0") != 0 &&
           std::strcmp(ci, "false") != 0;
}

// Used as GTEST_SKIP is: FHL_MISSING() << "why"; it returns from the test body.
#define FHL_MISSING()                                                                              \
    return ::testing::internal::AssertHelper(                                                      \
               FhlUnderCi() ? ::testing::TestPartResult::kFatalFailure                             \
                            : ::testing::TestPartResult::kSkip,                                    \
               __FILE__, __LINE__, FhlUnderCi() ? "Needed under CI" : "Skipped") =                 \
               ::testing::Message()
