// The command line read in one place: the game unless the first argument asks for one of
// the starts without a window, whose source is checked before anything loads.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TCommandLine Read(std::vector<std::string> args) {
    args.insert(args.begin(), "feihualing");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    return ReadCommandLine(static_cast<int>(args.size()), argv.data());
}

TEST(CommandLine, EachFormGivesItsModeAndSource) {
    struct TCase {
        std::vector<std::string> Args;
        TRunMode Mode;
        int Source;
    };
    const TCase cases[] = {
        {{}, TRunMode::Game, 0},
        {{"-platform", "offscreen"}, TRunMode::Game, 0},
        {{"--check-later", "1"}, TRunMode::Game, 0},
        {{"3", "--check"}, TRunMode::Game, 0},
        {{"--load-report"}, TRunMode::LoadReport, 4},
        {{"--load-report", "0"}, TRunMode::LoadReport, 0},
        {{"--load-report", "2", "ignored"}, TRunMode::LoadReport, 2},
        {{"--check", "0"}, TRunMode::LineCheck, 0},
        {{"--check", "4"}, TRunMode::LineCheck, 4},
    };
    for (const TCase& c : cases) {
        const TCommandLine line = Read(c.Args);
        const std::string name = c.Args.empty() ? "(none)" : c.Args[0];
        EXPECT_EQ(line.Mode, c.Mode) << name;
        EXPECT_EQ(line.Source, c.Source) << name;
        EXPECT_TRUE(line.Refusal.empty()) << name;
    }
}

TEST(CommandLine, ABadSourceOrAMissingOneIsRefusedWithTheReason) {
    struct TCase {
        std::vector<std::string> Args;
        const char* Says;
    };
    const TCase cases[] = {
        {{"--load-report", "5"}, "feihualing: SOURCE is a number from 0 to 4\n"},
        {{"--load-report", "-1"}, "feihualing: SOURCE is a number from 0 to 4\n"},
        {{"--load-report", ""}, "feihualing: SOURCE is a number from 0 to 4\n"},
        {{"--check"}, "usage: feihualing --check SOURCE < lines\n"},
        {{"--check", "5"}, "usage: feihualing --check SOURCE < lines\n"},
        {{"--check", "12"}, "usage: feihualing --check SOURCE < lines\n"},
        {{"--check", "1", "2"}, "usage: feihualing --check SOURCE < lines\n"},
    };
    for (const TCase& c : cases) {
        const TCommandLine line = Read(c.Args);
        const std::string name = c.Args[0] + " " + (c.Args.size() > 1 ? c.Args[1] : "");
        EXPECT_EQ(line.Mode, TRunMode::Refused) << name;
        EXPECT_EQ(line.Refusal.rfind(c.Says, 0), 0u) << name << ": " << line.Refusal;
    }
}

} // namespace
