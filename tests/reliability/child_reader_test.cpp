// The child-process reader: frames pass through; a child that throws, crashes or stops
// talking ends as a TDbError and the test process goes on.
#include "store/db/child_reader.h"
#include "store/db/db_error.h"

#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

std::string ErrorOf(TChildReader::TWork work, std::chrono::milliseconds quiet = 5000ms) {
    try {
        TChildReader reader(std::move(work), quiet, "reader failed");
        TChildFrame frame;
        while (reader.Next(frame)) {
        }
    } catch (const TDbError& e) {
        return e.what();
    }
    return "no error";
}

TEST(ChildReader, FramesArriveInOrderThenTheEnd) {
    TChildReader reader(
        [](TChildFrameWriter& out) {
            out.Write('C', {"ID", "CONTENT"});
            out.Write('R', {"1", std::string("a\0b", 3)});
            out.Write('R', {"", std::string(3u << 20, 'x')}); // larger than a pipe's buffer
        },
        5000ms, "reader failed");
    TChildFrame f;
    ASSERT_TRUE(reader.Next(f));
    EXPECT_EQ(f.Kind, 'C');
    EXPECT_EQ(f.Items, (std::vector<std::string>{"ID", "CONTENT"}));
    ASSERT_TRUE(reader.Next(f));
    EXPECT_EQ(f.Items[1], std::string("a\0b", 3));
    ASSERT_TRUE(reader.Next(f));
    EXPECT_EQ(f.Items[0], "");
    EXPECT_EQ(f.Items[1].size(), 3u << 20);
    EXPECT_FALSE(reader.Next(f));
    EXPECT_FALSE(reader.Next(f)); // stays at the end
}

struct TFailureCase {
    const char* Name;
    TChildReader::TWork Work;
    const char* Message;
};

class ChildFailure : public testing::TestWithParam<TFailureCase> {};

TEST_P(ChildFailure, BecomesADatabaseError) {
    EXPECT_EQ(ErrorOf(GetParam().Work, 300ms), GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChildFailure,
    testing::Values(
        TFailureCase{"Throws", [](TChildFrameWriter&) { throw TDbError("no such table"); },
                     "no such table"},
        TFailureCase{"Segfaults", [](TChildFrameWriter&) { raise(SIGSEGV); }, "reader failed"},
        TFailureCase{"Aborts", [](TChildFrameWriter&) { std::abort(); }, "reader failed"},
        TFailureCase{"ExitsEarly", [](TChildFrameWriter&) { _exit(0); }, "reader failed"},
        TFailureCase{"CrashesAfterARow",
                     [](TChildFrameWriter& out) {
                         out.Write('R', {"1"});
                         raise(SIGBUS);
                     },
                     "reader failed"},
        TFailureCase{"LoopsForEver",
                     [](TChildFrameWriter&) {
                         for (;;) {
                             std::this_thread::sleep_for(1s);
                         }
                     },
                     "reader failed"}),
    [](const testing::TestParamInfo<TFailureCase>& p) { return p.param.Name; });

TEST(ChildReader, LeavingEarlyStopsTheChild) {
    // Destroying the reader while the child still works must neither wait for it nor leave
    // it running.
    for (int i = 0; i < 3; ++i) {
        TChildReader reader(
            [](TChildFrameWriter& out) {
                for (;;) {
                    out.Write('R', {"row"});
                }
            },
            5000ms, "reader failed");
        TChildFrame f;
        ASSERT_TRUE(reader.Next(f));
    }
    SUCCEED();
}

} // namespace
