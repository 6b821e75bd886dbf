// The mdbmake command line: JSON in, .mdb out, clear refusals, the password kept quiet.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jet_header.h"
#include "tests/jet/external_readers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kMdbmake = FHL_MDBMAKE;

const std::string kPoems = R"({"tables": [
  {"name": "TBZ300",
   "columns": [{"name": "ID", "type": "long"}, {"name": "TITLE", "type": "text", "size": 255},
               {"name": "CONTENT", "type": "memo"}],
   "rows": [[1, "静夜思", "床前明月光，疑是地上霜。\r\n举头望明月，低头思故乡。"],
            [2, null, "..."]]}]})";

class Mdbmake : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("fhl_mdbmake_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(Mdbmake, BuildsWhatTheJsonDescribes) {
    const std::string json = Write("in.json", kPoems);
    const TRunResult run =
        RunShell(ShellQuote(kMdbmake) + " " + ShellQuote(json) + " " + ShellQuote(Path("out.mdb")));
    ASSERT_EQ(run.Status, 0) << run.Err;
    TRunResult exported;
    const auto rows = MdbExportRows(Path("out.mdb"), "TBZ300", exported);
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                        {"1", "静夜思", "床前明月光，疑是地上霜。\r\n举头望明月，低头思故乡。"},
                        {"2", "", "..."}}));
    EXPECT_TRUE(ReadJetHeaderFile(Path("out.mdb")).Password.empty());
    const TRunResult checked = CheckWithMdbReader(Path("out.mdb"), json);
    if (!(checked.Status == -1 && checked.Out.empty())) {
        EXPECT_EQ(checked.Status, 0) << checked.Err;
    }
}

TEST_F(Mdbmake, ReadsStandardInputAndThePasswordFile) {
    const std::string json = Write("in.json", kPoems);
    const std::string secret = "月下独酌pw";
    const std::string pwFile = Write("pw.txt", secret + "\r\nsecond line is ignored\n");
    const TRunResult run =
        RunShell(ShellQuote(kMdbmake) + " --password-file " + ShellQuote(pwFile) + " - " +
                 ShellQuote(Path("out.mdb")) + " <" + ShellQuote(json));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.find(secret), std::string::npos);
    EXPECT_EQ(Utf8(ReadJetHeaderFile(Path("out.mdb")).Password), secret);
    const TRunResult checked = CheckWithMdbReader(Path("out.mdb"), json, secret);
    if (!(checked.Status == -1 && checked.Out.empty())) {
        EXPECT_EQ(checked.Status, 0) << checked.Err;
    }
}

TEST_F(Mdbmake, FixedSourceDateGivesTheSameFile) {
    const std::string json = Write("in.json", kPoems);
    for (const char* out : {"a.mdb", "b.mdb"}) {
        ASSERT_EQ(RunShell("SOURCE_DATE_EPOCH=1704067200 " + ShellQuote(kMdbmake) + " " +
                           ShellQuote(json) + " " + ShellQuote(Path(out)))
                      .Status,
                  0);
    }
    std::ifstream a(Path("a.mdb"), std::ios::binary), b(Path("b.mdb"), std::ios::binary);
    std::stringstream sa, sb;
    sa << a.rdbuf();
    sb << b.rdbuf();
    EXPECT_EQ(sa.str(), sb.str());
}

struct TBadInput {
    const char* Name;
    std::string Json;      // written to in.json
    std::string Arguments; // after mdbmake; IN, OUT and PW stand for the files
    const char* MessagePart;
};

class MdbmakeRefuses : public Mdbmake, public testing::WithParamInterface<TBadInput> {};

TEST_P(MdbmakeRefuses, WithExitCodeOneAndNoFile) {
    Write("in.json", GetParam().Json);
    Write("pw.txt", "hunter2\n");
    Write("empty.txt", "\n");
    std::string args = GetParam().Arguments;
    for (const auto& [token, file] : {std::pair{"IN", "in.json"}, std::pair{"OUT", "out.mdb"},
                                      std::pair{"PW", "pw.txt"}, std::pair{"EMPTY", "empty.txt"}}) {
        for (std::size_t at = args.find(token); at != std::string::npos; at = args.find(token)) {
            args.replace(at, std::string(token).size(), ShellQuote(Path(file)));
        }
    }
    const TRunResult run = RunShell(ShellQuote(kMdbmake) + " " + args);
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("mdbmake: "), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(GetParam().MessagePart), std::string::npos) << run.Err;
    EXPECT_EQ((run.Out + run.Err).find("hunter2"), std::string::npos);
    EXPECT_FALSE(fs::exists(Path("out.mdb")));
}

INSTANTIATE_TEST_SUITE_P(
    Jet, MdbmakeRefuses,
    testing::Values(
        TBadInput{"NoArguments", "", "", "usage"},
        TBadInput{"UnknownOption", kPoems, "--fast IN OUT", "unknown option --fast"},
        TBadInput{"MissingInput", "", "/nonexistent/in.json OUT", "cannot read"},
        TBadInput{"NotJson", "{\"tables\": [", "IN OUT", "not valid JSON"},
        TBadInput{"NoTables", "{}", "IN OUT", "\"tables\" must be an array"},
        TBadInput{"UnknownType",
                  R"({"tables":[{"name":"T","columns":[{"name":"A","type":"date"}],"rows":[]}]})",
                  "IN OUT", "tables[0].columns[0]: unknown column type \"date\""},
        TBadInput{
            "TextInLong",
            R"({"tables":[{"name":"T","columns":[{"name":"A","type":"long"}],"rows":[[1],["2"]]}]})",
            "IN OUT", "tables[0].rows[1][0]"},
        TBadInput{
            "FractionInLong",
            R"({"tables":[{"name":"T","columns":[{"name":"A","type":"long"}],"rows":[[1.5]]}]})",
            "IN OUT", "whole numbers"},
        TBadInput{
            "ShortRow",
            R"({"tables":[{"name":"T","columns":[{"name":"A","type":"long"},{"name":"B","type":"memo"}],"rows":[[1]]}]})",
            "IN OUT", "1 values for 2 columns"},
        TBadInput{
            "TextTooLong",
            R"({"tables":[{"name":"T","columns":[{"name":"A","type":"text","size":2}],"rows":[["abc"]]}]})",
            "IN OUT", "longer than the column's 2"},
        TBadInput{"PasswordTwice", R"({"password":"x","tables":[]})", "--password-file PW IN OUT",
                  "both in the JSON and with --password-file"},
        TBadInput{"EmptyPasswordFile", kPoems, "--password-file EMPTY IN OUT", "empty first line"},
        TBadInput{"PasswordTooLong", R"({"password":"hunter2hunter2hunter2!","tables":[]})",
                  "IN OUT", "at most 20 characters"}),
    [](const testing::TestParamInfo<TBadInput>& p) { return std::string(p.param.Name); });

} // namespace
