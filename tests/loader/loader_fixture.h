// A main window loading from a folder of the test's own: db21.mdb written there by mdbmake,
// the remote string pointing at a database of the test's own on the test server.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/message_box.h"
#include "app/uMain.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One database row; a missing value is written as NULL.
struct TPoemRow {
    int Id = 0;
    int SenWords = 5;
    std::optional<std::string> Title;   // UTF-8
    std::optional<std::string> Author;  // UTF-8
    std::optional<std::string> Dynasty; // UTF-8
    std::optional<std::string> Content; // UTF-8
    std::optional<int> Fame;
};

struct TBoxSeen {
    TMessageBoxCall Call;
    bool ProgressShown = false; // the progress display existed when the box came up
};

class TLoaderTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes db21.mdb with one table whose columns are named (and ordered) as given; the
    // kind of each column follows its name (ID, SENWORDS, FAME long; CONTENT memo; others
    // text).
    void WriteLocalDb(const std::string& table, const std::vector<std::string>& columns,
                      const std::vector<TPoemRow>& rows, const std::string& password);
    void SetDatabasePassword(const std::string& password);
    void SetRemoteConnectionString(const std::string& text);

    // The window's store as UTF-8 titles, in order.
    std::vector<std::string> Titles() const;

    QTemporaryDir dir;
    std::unique_ptr<TfrmMain> w;
    std::vector<TBoxSeen> boxes;
    // Told of every update of the window's progress display while set.
    TLoadProgressSink onProgressShown;
};

// A content with two five-character sentences, and one with none.
inline constexpr const char* kPoemText = "床前明月光，疑是地上霜。";
inline constexpr const char* kNoSentence = "无题，春眠不觉晓处处闻啼鸟。";
