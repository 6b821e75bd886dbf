// Loading sources 0 to 3 from db21.mdb beside the program (written by mdbmake).
// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/settings.h"
#include "store/db/db_error.h"
#include "store/text_cp936.h"
#include "tests/loader/loader_fixture.h"
#include "tests/support/needs.h"
#include "tests/support/test_environment.h"

#include <ostream>

namespace {

using Strings = std::vector<std::string>;
// Checks what LoadPoems leaves in the window's store, index and message boxes for sources 0 to 3.
// A test writes db21.mdb with WriteLocalDb, picks the source through FSourceIndex, loads, and
// compares; the window is often reused for a second load, which must replace the first. Source 0
// reads the table TBZ300, sources 1 to 3 share TB112. The last test uses the database made by the
// build instead of one of its own. The columns here are the plain set for TBZ300, with neither
// SENWORDS nor FAME.
const Strings kStandard = {"ID", "TITLE", "AUTHOR", "DYNASTY", "CONTENT"};

// A row that loads unless the test spoils it. A title of nullopt is written as NULL and "" as
// empty text; SenWords keeps its default of 5 and Fame stays missing.
TPoemRow Row(int id, std::optional<std::string> title, std::string content = kPoemText) {
    TPoemRow r;
    r.Id = id;
    r.Title = std::move(title);
    r.Author = "李白";
    r.Dynasty = "唐";
    r.Content = std::move(content);
    return r;
}

class LocalLoad : public TLoaderTest {};

TEST_F(LocalLoad, UntitledTwelfthPoemIsNamedAfterTheSource) {
    std::vector<TPoemRow> rows;
    for (int i = 1; i <= 11; ++i) {
        rows.push_back(Row(i, "诗" + std::to_string(i)));
    }
    // NULL and empty text both count as untitled. With eleven titled poems before them, these two
    // become numbers 12 and 13.
    rows.push_back(Row(12, std::nullopt));
    rows.push_back(Row(13, ""));
    WriteLocalDb("TBZ300", kStandard, rows, "lark7391");
    w->Setup().FSourceIndex = 0;
    w->LoadPoems();
    ASSERT_EQ(w->Store().Count(), 13);
    EXPECT_EQ(Titles()[11], "唐诗三百首12");
    EXPECT_EQ(Titles()[12], "唐诗三百首13");
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(w->Loading());
    // All thirteen poems share the same text, so the look-up must give the first that has it.
    EXPECT_EQ(w->Store().Index().FindPoem(Utf8ToAnsi("疑是地上霜")), 0);
}

// The number in a made-up title is the poem's place among those kept, not its row or ID. Row 1 has
// no sentence of a fitting length, row 3 has no content and the only sentence of row 4 has six
// characters, so rows 2 and 5 become numbers 1 and 2.
TEST_F(LocalLoad, DroppedRowsGiveUpTheirNumber) {
    WriteLocalDb("TBZ300", kStandard,
                 {Row(1, std::nullopt, kNoSentence), Row(2, std::nullopt), Row(3, "有题", ""),
                  Row(4, std::nullopt, "两个黄鹂鸣翠，"), Row(5, std::nullopt)},
                 "lark7391");
    w->Setup().FSourceIndex = 0;
    w->LoadPoems();
    EXPECT_EQ(Titles(), (Strings{"唐诗三百首1", "唐诗三百首2"}));
    ASSERT_EQ(w->Store().Poems().size(), 2u);
    // Sentences are held without their punctuation, while Content keeps the text as written.
    EXPECT_EQ(w->Store().Poems()[0].Sentences.ToStrings(),
              (TStrArray{Utf8ToAnsi("床前明月光"), Utf8ToAnsi("疑是地上霜")}));
    EXPECT_EQ(AnsiToUtf8(w->Store().Poems()[0].Content), kPoemText);
}

TEST_F(LocalLoad, ColumnNamesInAnyCaseAndOrderLoadTheSamePoems) {
    TPoemRow a = Row(1, "静夜思");
    TPoemRow b = Row(2, std::nullopt, "白日依山尽，黄河入海流。");
    b.Author = "王之涣";
    b.Dynasty = std::nullopt;
    WriteLocalDb("TBZ300", kStandard, {a, b}, "lark7391");
    w->Setup().FSourceIndex = 0;
    w->LoadPoems();
    // A copy, not a reference: the second load refills the store it is compared with.
    const TPoemArray expected = w->Store().Poems();
    ASSERT_EQ(expected.size(), 2u);

    // The same two rows again. WriteLocalDb picks each cell by column name, so only the spelling
    // and order of the columns differ.
    WriteLocalDb("TBZ300", {"dynasty", "CONTENT", "Author", "id", "title"}, {a, b}, "lark7391");
    w->LoadPoems();
    ASSERT_EQ(w->Store().Poems().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(w->Store().Poems()[i].Title, expected[i].Title);
        EXPECT_EQ(w->Store().Poems()[i].Author, expected[i].Author);
        EXPECT_EQ(w->Store().Poems()[i].Dynasty, expected[i].Dynasty);
        EXPECT_EQ(w->Store().Poems()[i].Content, expected[i].Content);
        EXPECT_EQ(w->Store().Poems()[i].Sentences.ToStrings(), expected[i].Sentences.ToStrings());
    }
    // Two loads could agree and both be wrong, so a few values are also compared with the rows
    // themselves. The NULL dynasty arrives as an empty string.
    EXPECT_EQ(AnsiToUtf8(w->Store().Poems()[0].Author), "李白");
    EXPECT_EQ(AnsiToUtf8(w->Store().Poems()[1].Title), "唐诗三百首2");
    EXPECT_EQ(w->Store().Poems()[1].Dynasty, "");
}

// Blanks and tabs are put around all three fields; only the dynasty may lose them.
TEST_F(LocalLoad, DynastyIsTrimmedTitleAndAuthorAreNot) {
    TPoemRow r = Row(1, " 静夜思 ");
    r.Author = "  李白\t";
    r.Dynasty = " \t唐 ";
    WriteLocalDb("TBZ300", kStandard, {r}, "lark7391");
    w->Setup().FSourceIndex = 0;
    w->LoadPoems();
    ASSERT_EQ(w->Store().Count(), 1);
    EXPECT_EQ(AnsiToUtf8(w->Store().Poems()[0].Title), " 静夜思 ");
    EXPECT_EQ(AnsiToUtf8(w->Store().Poems()[0].Author), "  李白\t");
    EXPECT_EQ(AnsiToUtf8(w->Store().Poems()[0].Dynasty), "唐");
}

// A FAME column, found by name in any case, gives each poem its fame; a missing or empty
// value is unknown (0). A table without the column loads every poem with fame 0.
TEST_F(LocalLoad, FameIsReadWhenTheTableHasIt) {
    struct TCase {
        Strings Columns;
        bool HasFame;
        std::vector<int32_t> Fames;
    };
    const TCase cases[] = {
        {{"ID", "TITLE", "fame", "CONTENT"}, true, {90, 0, 5}},
        {{"FAME", "CONTENT", "Title"}, true, {90, 0, 5}},
        {kStandard, false, {0, 0, 0}},
    };
    for (const TCase& c : cases) {
        std::vector<TPoemRow> rows = {Row(1, "a"), Row(2, "b"), Row(3, "c")};
        // Row "b" is left without a fame and must load as 0. For kStandard these values never
        // reach the file, since WriteLocalDb writes only the columns listed.
        rows[0].Fame = 90;
        rows[2].Fame = 5;
        WriteLocalDb("TBZ300", c.Columns, rows, "lark7391");
        w->Setup().FSourceIndex = 0;
        w->LoadPoems();
        ASSERT_EQ(w->Store().Count(), 3) << c.Columns[0];
        // Fames of 0 alone can't tell a missing column from missing values; HasFame does.
        EXPECT_EQ(w->Store().HasFame(), c.HasFame) << c.Columns[0];
        std::vector<int32_t> fames;
        for (const auto& poem : w->Store().Poems()) {
            fames.push_back(poem.Fame);
        }
        EXPECT_EQ(fames, c.Fames) << c.Columns[0];
        EXPECT_EQ(Titles(), (Strings{"a", "b", "c"}));
    }
    EXPECT_TRUE(boxes.empty());
}

// The IDs lie on both sides of each limit: source 1 takes up to 139, source 2 takes 140 to 269,
// source 3 takes 270 to 342. Source 1 also wants SENWORDS 5, so 139-7 is in no list; neither is
// 343 with either length.
TEST_F(LocalLoad, SchoolLevelsSelectByIdAndSentenceLength) {
    std::vector<TPoemRow> rows;
    for (int id : {1, 139, 140, 269, 270, 342, 343}) {
        for (int words : {5, 7}) {
            // The title spells out ID and length, so a failed comparison shows which rows were
            // wrongly taken or left out.
            TPoemRow r = Row(id, std::to_string(id) + "-" + std::to_string(words));
            r.SenWords = words;
            rows.push_back(r);
        }
    }
    WriteLocalDb("TB112", {"ID", "SENWORDS", "TITLE", "AUTHOR", "DYNASTY", "CONTENT"}, rows,
                 "lark7391");
    const Strings expected[] = {{"1-5", "139-5"},
                                {"140-5", "140-7", "269-5", "269-7"},
                                {"270-5", "270-7", "342-5", "342-7"}};
    // One window loads all three in turn, so poems left over from the previous source would show
    // up in the titles.
    for (uint8_t source = 1; source <= 3; ++source) {
        w->Setup().FSourceIndex = source;
        w->LoadPoems();
        EXPECT_EQ(Titles(), expected[source - 1]) << "source " << int(source);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LocalLoad, NoUsableRowShowsOneEmptyResultBox) {
    WriteLocalDb("TB112", {"ID", "SENWORDS", "TITLE", "CONTENT"},
                 {Row(1, "a", kNoSentence), Row(2, "b", ""), Row(3, std::nullopt, "")}, "lark7391");
    // IDs 1 to 3 with SENWORDS 5 pass the selection of source 1, so the rows are dropped for their
    // content alone. Three dropped rows still give a single box.
    w->Setup().FSourceIndex = 1;
    w->LoadPoems();
    EXPECT_EQ(w->Store().Count(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(boxes[0].Call.Text), "数据库TB112表中没有适用诗句！");
    EXPECT_EQ(AnsiToUtf8(boxes[0].Call.Caption), "错误");
    EXPECT_EQ(boxes[0].Call.Icon, TMsgIcon::Error);
}

// After a good load, a fault in the next one leaves the store empty: a missing file is said
// with its full path in a box; a wrong password or an unusable table is passed on as the
// database's error, without a box.
enum class TFault { FileRemoved, WrongPassword, NoContentColumn };

struct TFaultCase {
    const char* Name;
    TFault Fault;
    const char* Error; // the error passed on (nullptr: none; "": any message)
    const char* Box;   // the box's text, PATH standing for db21.mdb's path (nullptr: no box)
};

// GoogleTest finds this by argument-dependent look-up, so it has to stay in the namespace of
// TFaultCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const TFaultCase& c, std::ostream* out) {
    *out << c.Name;
}

class LocalLoadFault : public TLoaderTest, public testing::WithParamInterface<TFaultCase> {};

TEST_P(LocalLoadFault, EmptiesTheStore) {
    const TFaultCase& c = GetParam();
    WriteLocalDb("TBZ300", kStandard, {Row(1, "a")}, "lark7391");
    w->Setup().FSourceIndex = 0;
    w->LoadPoems();
    // The store must hold a poem first, or finding it empty after the fault would prove nothing.
    ASSERT_EQ(w->Store().Count(), 1);
    switch (c.Fault) {
    case TFault::FileRemoved:
        ASSERT_TRUE(QFile::remove(dir.filePath("db21.mdb")));
        break;
    case TFault::WrongPassword:
        // The file keeps the password it was written with; only the one the window will use for
        // the next load changes.
        SetDatabasePassword("lark7392");
        break;
    case TFault::NoContentColumn:
        // Row still carries a content, but the column isn't listed and so isn't written.
        WriteLocalDb("TBZ300", {"ID", "TITLE"}, {Row(1, "a")}, "lark7391");
        break;
    }
    // Stays nullopt when nothing is thrown, which keeps "no error" apart from an error with an
    // empty message.
    std::optional<std::string> error;
    try {
        w->LoadPoems();
    } catch (const TDbError& e) {
        error = e.what();
    }
    if (c.Error == nullptr) {
        EXPECT_EQ(error, std::nullopt);
    } else if (*c.Error != '\0') {
        EXPECT_EQ(error, c.Error);
    } else {
        EXPECT_TRUE(error.has_value()) << "loaded without the column CONTENT";
    }
    // These hold for every fault, also when LoadPoems was left by an exception: poems and index
    // are both emptied and the loading state is ended.
    EXPECT_EQ(w->Store().Count(), 0);
    EXPECT_TRUE(w->Store().Poems().empty());
    EXPECT_EQ(w->Store().Index().FindPoem(Utf8ToAnsi("疑是地上霜")), -1);
    EXPECT_FALSE(w->Loading());
    if (c.Box == nullptr) {
        EXPECT_TRUE(boxes.empty());
        // What follows needs a recorded box and a non-null c.Box.
        return;
    }
    ASSERT_EQ(boxes.size(), 1u);
    std::string text = c.Box;
    // The folder is known only at run time, so the case carries the placeholder PATH, which must
    // occur in every non-null Box.
    text.replace(text.find("PATH"), 4, dir.path().toStdString() + "/db21.mdb");
    EXPECT_EQ(AnsiToUtf8(boxes[0].Call.Text), text);
    EXPECT_EQ(AnsiToUtf8(boxes[0].Call.Caption), "错误");
    EXPECT_EQ(boxes[0].Call.Icon, TMsgIcon::Error);
}

// The case name becomes the end of the test's name, as in
// Faults/LocalLoadFault.EmptiesTheStore/MissingFile, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Faults, LocalLoadFault,
                         testing::Values(TFaultCase{"MissingFile", TFault::FileRemoved, nullptr,
                                                    "找不到数据库文件：PATH"},
                                         TFaultCase{"WrongPassword", TFault::WrongPassword,
                                                    "Not a valid password.", nullptr},
                                         TFaultCase{"MissingContentColumn", TFault::NoContentColumn,
                                                    "", nullptr}),
                         [](const auto& p) { return std::string(p.param.Name); });

} // namespace

namespace {

// The db21.mdb and feihualing.ini the build puts beside the program.
TEST(ShippedDatabase, EachLocalSourceLoads) {
    const std::string bin = FHL_BIN_DIR;
    if (!QFile::exists(QString::fromStdString(bin + "/db21.mdb"))) {
        FHL_MISSING() << "the build has not made " << bin << "/db21.mdb";
    }
    // With the variable unset, the load can't take a password from the environment and has to open
    // the file as the shipped program would.
    unsetenv(kEnvDatabasePassword);
    // Declared outside the block because the window's callback refers to it and must not outlive
    // it.
    std::vector<TMessageBoxCall> calls;
    {
        TfrmMain w(BuildEnvironment([&](const TMessageBoxCall& call) { calls.push_back(call); }));
        for (uint8_t source = 0; source <= 3; ++source) {
            w.Setup().FSourceIndex = source;
            w.LoadPoems();
            // The number of poems depends on the data the build was given, so only an empty result
            // counts as a failure.
            EXPECT_GT(w.Store().Count(), 0) << "source " << int(source);
            EXPECT_EQ(w.Store().Poems().size(), static_cast<size_t>(w.Store().Count()));
        }
    }
    // Checked after the window is gone, so a box shown while it closes counts as well.
    EXPECT_TRUE(calls.empty());
}

} // namespace
