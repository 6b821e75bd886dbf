// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/db/jet_provider.h"

#include "jet/jet_header.h"
#include "store/db/child_reader.h"
#include "store/db/db_error.h"
#include "store/db/jet_reader_protocol.h"
#include "store/text_cp936.h"

#include <charconv>
#include <filesystem>
#include <fstream>

// mdbtools can crash or loop for ever on a damaged file (docs/reliability.md has the
// measurements), so every use of it runs in the reader program (jet_reader_main.cpp): this
// side only ever sees rows, an error message, or a reader that failed, which becomes a
// database error.

namespace {

// A reader that sends nothing for this long is taken to be stuck.
constexpr std::chrono::milliseconds kQuietLimit{15000};

std::filesystem::path Utf8Path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string DamagedMessage(const std::string& path) {
    return "The database file '" + path + "' is damaged and could not be read.";
}

// A reader that has opened the file and waits for statements.
std::unique_ptr<TChildReader> StartReader(const std::string& readerPath, const std::string& path) {
    auto reader =
        std::make_unique<TChildReader>(std::vector<std::string>{readerPath, path}, kJetReaderFd,
                                       kQuietLimit, JetBadFormatMessage(path));
    TChildFrame frame;
    if (!reader->Next(frame) || frame.Kind != 'O') {
        throw TDbError(JetBadFormatMessage(path));
    }
    reader->SetFailureMessage(DamagedMessage(path));
    return reader;
}

// The reader of an open connection, kept between statements: one process serves every
// statement of the connection, unless a statement is left before its end (its rows still
// come, so that reader is ended and the next statement starts another).
struct TJetSession {
    std::string ReaderPath;
    std::string Path;
    std::unique_ptr<TChildReader> Idle;

    std::unique_ptr<TChildReader> Take() {
        if (Idle && Idle->Running()) {
            return std::move(Idle);
        }
        return StartReader(ReaderPath, Path);
    }
};

class TJetCursor : public TDbCursor {
  public:
    TJetCursor(std::shared_ptr<TJetSession> session, const std::string& sqlAnsi)
        : FSession(std::move(session)), FReader(FSession->Take()) {
        FReader->Send('Q', {AnsiToUtf8(sqlAnsi)});
        TChildFrame frame;
        bool columns = false;
        try {
            columns = FReader->Next(frame);
        } catch (const TDbError&) {
            GiveBack(); // a refused statement leaves the reader ready for the next one
            throw;
        }
        if (!columns) {
            GiveBack();
            throw TDbError("The statement returned no rows.");
        }
        if (frame.Kind != 'C') {
            FReader->Stop();
            throw TDbError("The statement returned no rows.");
        }
        for (const std::string& name : frame.Items) {
            FNames.push_back(Utf8ToAnsi(name));
        }
    }

    ~TJetCursor() override {
        if (FDone) {
            GiveBack();
        }
    }

    const std::vector<std::string>& ColumnNames() const override { return FNames; }

    bool Fetch(std::vector<std::string>& values) override {
        if (FDone) {
            return false;
        }
        TChildFrame frame;
        if (!FReader->Next(frame)) {
            FDone = true;
            return false;
        }
        if (frame.Kind != 'R' || frame.Items.size() != FNames.size()) {
            FReader->Stop();
            throw TDbError("The database reader sent a row that does not fit its columns.");
        }
        values.resize(FNames.size());
        for (size_t i = 0; i < FNames.size(); ++i) {
            values[i] = Utf8ToAnsi(frame.Items[i]);
        }
        return true;
    }

  private:
    // A reader between answers serves the connection's next statement; one left in the
    // middle of an answer ends with this cursor.
    void GiveBack() {
        if (FReader && FReader->Running() && !FSession->Idle) {
            FSession->Idle = std::move(FReader);
        }
    }

    std::shared_ptr<TJetSession> FSession;
    std::unique_ptr<TChildReader> FReader;
    std::vector<std::string> FNames;
    bool FDone = false;
};

class TJetProvider : public TDbProvider {
  public:
    explicit TJetProvider(std::shared_ptr<TJetSession> session) : FSession(std::move(session)) {}

    std::unique_ptr<TDbCursor> Execute(const std::string& sql) override {
        return std::make_unique<TJetCursor>(FSession, sql);
    }

  private:
    std::shared_ptr<TJetSession> FSession;
};

} // namespace

std::shared_ptr<TDbProvider> OpenJetProvider(const TConnParams& params,
                                             const std::string& readerPath) {
    const std::string path = params.Find("Data Source").value_or("");
    if (auto lcid = params.Find("Locale Identifier")) {
        long value = 0;
        auto [end, ec] = std::from_chars(lcid->data(), lcid->data() + lcid->size(), value);
        if (ec != std::errc() || end != lcid->data() + lcid->size()) {
            throw TDbError("Multiple-step OLE DB operation generated errors. Check each OLE DB "
                           "status value, if available. No work was done.");
        }
    }
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(Utf8Path(path), ec)) {
        throw TDbError("Could not find file '" + path + "'.");
    }
    if (!std::ifstream(Utf8Path(path), std::ios::binary)) {
        throw TDbError("Cannot open the file '" + path +
                       "'. You need permission to read its data.");
    }

    TJetHeader header{};
    try {
        header = ReadJetHeaderFile(path);
    } catch (const std::exception&) {
        throw TDbError(JetBadFormatMessage(path));
    }
    // A file without a password opens whatever password is given, as with Jet.
    if (!header.Password.empty()) {
        const std::string given = params.Find("Jet OLEDB:Database Password").value_or("");
        if (Utf8ToWide(given) != header.Password) {
            throw TDbError("Not a valid password.");
        }
    }

    auto session = std::make_shared<TJetSession>();
    session->ReaderPath = readerPath;
    session->Path = path;
    session->Idle = StartReader(readerPath, path);
    return std::make_shared<TJetProvider>(std::move(session));
}

std::string JetReaderBeside(const std::string& programDir) {
    return programDir + kJetReaderName;
}
