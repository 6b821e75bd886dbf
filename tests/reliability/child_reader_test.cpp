// The child-process reader: frames pass through; a child that reports an error, crashes,
// writes garbage or stops talking ends as a TDbError and the test process goes on.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/child_reader.h"
#include "store/db/db_error.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const std::string kChild = FHL_FRAME_CHILD;

std::unique_ptr<TChildReader> Start(const std::string& mode,
                                    std::chrono::milliseconds quiet = 5000ms) {
    return std::make_unique<TChildReader>(std::vector<std::string>{kChild, mode}, 3, quiet,
                                          "reader failed");
}

std::string ErrorOf(const std::string& mode) {
    try {
        auto reader = Start(mode, 300ms);
        TChildFrame frame;
        while (reader->Next(frame)) {
        }
    } catch (const TDbError& e) {
        return e.what();
    }
    return "no error";
}

TEST(ChildReader, FramesArriveInOrderThenTheEnd) {
    auto reader = Start("rows");
    TChildFrame f;
    ASSERT_TRUE(reader->Next(f));
    EXPECT_EQ(f.Kind, 'C');
    EXPECT_EQ(f.Items, (std::vector<std::string>{"ID", "CONTENT"}));
    ASSERT_TRUE(reader->Next(f));
    EXPECT_EQ(f.Items[1], std::string("a\0b", 3));
    ASSERT_TRUE(reader->Next(f));
    EXPECT_EQ(f.Items[0], "");
    EXPECT_EQ(f.Items[1].size(), 3u << 20);
    EXPECT_FALSE(reader->Next(f));
}

TEST(ChildReader, OneChildAnswersRequestAfterRequest) {
    const unsigned long before = ChildProcessesStarted();
    auto reader = Start("echo");
    for (const char* sql :
         {"SELECT COUNT(*) AS Cnt FROM TB100 WHERE 1=1", "SELECT * FROM TB100 WHERE 1=1", ""}) {
        reader->Send('Q', {sql, "\xe4\xb8\xad"});
        TChildFrame f;
        ASSERT_TRUE(reader->Next(f));
        EXPECT_EQ(f.Items, (std::vector<std::string>{sql, "\xe4\xb8\xad"}));
        EXPECT_FALSE(reader->Next(f));
    }
    EXPECT_EQ(ChildProcessesStarted() - before, 1u);
}

TEST(ChildReader, FailuresBecomeDatabaseErrors) {
    const struct {
        const char* Mode;
        const char* Message;
    } cases[] = {
        {"error", "no such table"},
        {"segfault", "reader failed"},
        {"abort", "reader failed"},
        {"exit", "reader failed"},
        {"crash-after-row", "reader failed"},
        {"garbage", "reader failed"},
        {"loop", "reader failed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf(c.Mode), c.Message) << c.Mode;
    }
}

TEST(ChildReader, AProgramThatCannotStartIsAnError) {
    try {
        TChildReader reader({"/nonexistent/feihualing-reader"}, 3, 1000ms, "reader failed");
        FAIL() << "started a program that does not exist";
    } catch (const TDbError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot start the database reader", 0), 0u)
            << e.what();
    }
}

TEST(ChildReader, LeavingEarlyStopsTheChild) {
    // Destroying the reader while the child still writes must neither wait for it nor leave
    // it running; a request to a child that has gone is an error, not a signal.
    for (int i = 0; i < 3; ++i) {
        auto reader = Start("stream");
        TChildFrame f;
        ASSERT_TRUE(reader->Next(f));
    }
    auto reader = Start("exit");
    TChildFrame f;
    EXPECT_THROW(reader->Next(f), TDbError);
    EXPECT_FALSE(reader->Running());
    EXPECT_THROW(reader->Send('Q', {"x"}), TDbError);
}

TEST(ChildProcess, RunsAProgramAndCollectsItsOutput) {
    const TProcessOutput out = RunProcess(
        {"sh", "-c", "echo \"$FHL_PROBE\"; echo oops >&2; exit 4"}, {"FHL_PROBE=spawned"});
    EXPECT_EQ(out.ExitCode, 4);
    EXPECT_EQ(out.Out, "spawned\n");
    EXPECT_EQ(out.Err, "oops\n");
}

} // namespace
