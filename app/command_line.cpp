// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include "store/db/poem_sources.h"

#include <optional>

namespace {

// Turns the program's arguments into a run mode, a source number or a refusal text.
// ReadCommandLine picks the mode by the first argument, and both modes that take a source read it
// through this parser.
std::optional<int> SourceNumber(std::string_view arg) {
    // Exactly one digit passes, so "12", "-1" and an empty argument are refused.
    if (arg.size() != 1 || arg[0] < '0' || arg[0] >= '0' + kPoemSourceCount) {
        return std::nullopt;
    }
    return arg[0] - '0';
}

std::string ProgramName(char** argv) {
    return argv[0] != nullptr ? argv[0] : "feihualing";
}

TCommandLine Refused(std::string text) {
    TCommandLine line;
    line.Mode = TRunMode::Refused;
    line.Refusal = std::move(text);
    return line;
}

} // namespace

TCommandLine ReadCommandLine(int argc, char** argv) {
    TCommandLine line;
    if (argc < 2 || argv[1] == nullptr) {
        return line;
    }
    const std::string_view first = argv[1];
    const std::string last = std::to_string(kPoemSourceCount - 1);
    if (first == kLoadReportFlag) {
        line.Mode = TRunMode::LoadReport;
        line.Source = kPoemSourceCount - 1;
        if (argc >= 3) {
            // A null argument is read as empty, and so refused, because a string_view must not be
            // built from null.
            const std::optional<int> source = SourceNumber(argv[2] != nullptr ? argv[2] : "");
            if (!source) {
                return Refused(ProgramName(argv) + ": SOURCE is a number from 0 to " + last + "\n");
            }
            line.Source = *source;
        }
    } else if (first == kLineCheckFlag) {
        // A missing source and an extra argument both end in the usage text, stricter than the
        // load report.
        const std::optional<int> source =
            argc == 3 && argv[2] != nullptr ? SourceNumber(argv[2]) : std::nullopt;
        if (!source) {
            return Refused("usage: " + ProgramName(argv) +
                           " --check SOURCE < lines\n"
                           "SOURCE is a number from 0 to " +
                           last + "; lines are UTF-8, one a line\n");
        }
        line.Mode = TRunMode::LineCheck;
        line.Source = *source;
    }
    return line;
}
