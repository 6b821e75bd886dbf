// Loading a body of poems into the store, from the local Access file or the remote server.
#include "app/message_box.h"
#include "config/paths.h"
#include "app/qtext.h"
#include "config/settings.h"
#include "app/uMain.h"
#include "store/db/connection_string.h"
#include "store/db/db_connection.h"
#include "store/load_input_block.h"
#include "store/load_progress.h"
#include "store/poem_sources.h"
#include "store/sentence_split.h"
#include "store/text_cp936.h"

#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <stdexcept>

namespace {

bool FileExists(const std::string& pathUtf8) {
    std::error_code ec;
    return std::filesystem::is_regular_file(
        std::filesystem::path(std::u8string(pathUtf8.begin(), pathUtf8.end())), ec);
}

} // namespace

void TfrmMain::LoadPoems() {
    // One load at a time: a second one would pull the store from under the first.
    if (FLoading) {
        return;
    }
    FLoading = true;
    TLoadInputBlock inputBlock(this);
    auto finish = qScopeGuard([this] {
        FPoemIndex.Build(FPoems, FPoemCount);
        FLoading = false;
    });

    FPoemIndex.Clear();
    FPoems.clear();
    FPoemCount = 0;

    if (FSourceIndex >= kPoemSourceCount) {
        throw std::out_of_range("Unknown poem source " + std::to_string(FSourceIndex) + ".");
    }
    const TPoemSource& source = kPoemSources[FSourceIndex];
    const std::string displayName = Ansi(source.DisplayNameUtf8);
    const TSettings settings = ReadSettings();

    auto removeDisplay = [this] {
        if (FProgressBar == nullptr && FProgressLabel == nullptr) {
            return;
        }
        delete FProgressLabel;
        FProgressLabel = nullptr;
        delete FProgressBar;
        FProgressBar = nullptr;
        ProcessPendingMessages();
    };
    // Declared before the connection, so that on an error the display goes after the query
    // and the connection have closed.
    auto removeDisplayOnError = qScopeGuard(removeDisplay);

    TDbConnection connection;
    int64_t total = 0;
    if (source.Remote) {
        connection.SetConnectionString(settings.RemoteConnectionString);
        FProgressBar = CreateLoadProgressBar(this);
        FProgressLabel = CreateLoadProgressLabel(this, FProgressBar);
        ProcessPendingMessages();
        try {
            connection.Open();
        } catch (...) {
            removeDisplay();
            ShowMessageBox(Ansi("远程数据库连接不成功，请检查网络后再试。"), Ansi("连接失败"),
                           TMsgIcon::Error);
            return;
        }
        ShowMessageBox(Ansi("连接成功，你现在可以开始了......"), Ansi("提示"),
                       TMsgIcon::Information);
        SetLoadProgressCaption(FProgressBar, FProgressLabel, Ansi("正在加载诗词数据..."));
        {
            TDbQuery countQuery(connection);
            countQuery.SetSql(CountQuery(source));
            countQuery.Open();
            total = countQuery.FieldByNameInteger("Cnt");
            countQuery.Close();
        }
        FProgressBar->setMaximum(static_cast<int>(std::clamp<int64_t>(total, 0, INT_MAX)));
    } else {
        const std::string path = ProgramDir() + kLocalDatabaseFile;
        if (!FileExists(path)) {
            ShowMessageBox(Ansi("找不到数据库文件：") + Utf8ToAnsi(path), Ansi("错误"),
                           TMsgIcon::Error);
            return;
        }
        connection.SetConnectionString(LocalConnectionString(path, settings.DatabasePassword));
        connection.Open();
    }

    TDbQuery query(connection);
    query.SetSql(RowsQuery(source));
    query.Open();
    query.First();
    while (!query.Eof()) {
        TPoemRecord poem;
        poem.Content = query.FieldByNameText("CONTENT");
        const int fieldCount = query.FieldCount();
        for (int i = 0; i < fieldCount; ++i) {
            const std::string name = UpperAscii(query.FieldName(i));
            if (name == "TITLE") {
                poem.Title = query.FieldText(i);
            } else if (name == "AUTHOR") {
                poem.Author = query.FieldText(i);
            } else if (name == "DYNASTY") {
                poem.Dynasty = TrimBytes(query.FieldText(i));
            }
        }
        const int32_t k = FPoemCount;
        if (poem.Title.empty()) {
            poem.Title = displayName + std::to_string(k + 1);
        }
        int sentenceCount = 0;
        SplitSentences(poem.Content, poem.Sentences, sentenceCount);
        if (sentenceCount > 0) {
            FPoems.push_back(std::move(poem));
            FPoemCount = k + 1;
        }
        if (source.Remote && FPoemCount % 10 == 0) {
            ShowLoadProgress(FProgressBar, FProgressLabel, FPoemCount, total);
        }
        query.Next();
    }
    query.Close();
    connection.Close();

    removeDisplay();

    if (FPoemCount == 0) {
        const std::string table = source.Table;
        if (source.Remote) {
            ShowMessageBox(Ansi("远程数据库") + table + Ansi("表中没有适用诗句！"), Ansi("提示"),
                           TMsgIcon::Warning);
        } else {
            ShowMessageBox(Ansi("数据库") + table + Ansi("表中没有适用诗句！"), Ansi("错误"),
                           TMsgIcon::Error);
        }
    }
}
