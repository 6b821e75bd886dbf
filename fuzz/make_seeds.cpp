// Writes the seed corpora of the fuzz targets into ROOT/<target>/: small .mdb files made with
// the writer, shaped like the program's database, and a few texts of each kind.
//   fuzz_make_seeds ROOT
// SPDX-License-Identifier: GPL-3.0-or-later
#include "jet/jet_header.h"
#include "jet/jet_writer.h"
#include "jet/utf8.h"
#include "store/poem_store.h"
#include "store/store_image.h"
#include "store/text_cp936.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TJetValue Text(const char* utf8) {
    return jet::Utf8ToUtf16(utf8);
}

TJetTable Tbz300(int rows, bool longMemo) {
    TJetTable t{"TBZ300",
                {{"ID", TJetColumnType::Long},
                 {"TITLE", TJetColumnType::Text, 100},
                 {"AUTHOR", TJetColumnType::Text, 50},
                 {"DYNASTY", TJetColumnType::Text, 10},
                 {"CONTENT", TJetColumnType::Memo}},
                {}};
    for (int i = 0; i < rows; ++i) {
        std::string content = "床前明月光，疑是地上霜。\r\n举头望明月，低头思故乡。";
        if (longMemo && i == 0) {
            for (int k = 0; k < 200; ++k) {
                content += "春眠不觉晓，处处闻啼鸟。";
            }
        }
        t.Rows.push_back({int32_t{i + 1}, i == 1 ? TJetValue{} : Text("静夜思"), Text("李白"),
                          Text(" 唐 "), jet::Utf8ToUtf16(content)});
    }
    return t;
}

TJetTable Tb112() {
    TJetTable t{"TB112",
                {{"ID", TJetColumnType::Long},
                 {"SENWORDS", TJetColumnType::Long},
                 {"title", TJetColumnType::Text, 100},
                 {"CONTENT", TJetColumnType::Memo}},
                {}};
    t.Rows.push_back({int32_t{1}, int32_t{5}, Text("春晓"), Text("春眠不觉晓，处处闻啼鸟。")});
    t.Rows.push_back(
        {int32_t{150}, int32_t{7}, Text("登高"), Text("风急天高猿啸哀，渚清沙白鸟飞回。")});
    t.Rows.push_back({int32_t{300}, TJetValue{}, TJetValue{}, TJetValue{}});
    return t;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void WriteTexts(const fs::path& dir, const std::vector<std::string>& texts) {
    fs::create_directories(dir);
    for (size_t i = 0; i < texts.size(); ++i) {
        WriteFile(dir / ("seed" + std::to_string(i)), texts[i]);
    }
}

void WriteDatabases(const fs::path& dir) {
    fs::create_directories(dir);
    const double date = 45000.5; // fixed, so that seeds are the same on every run
    WriteJetFile({{Tbz300(3, false)}, u"", date}, (dir / "tbz300.mdb").string());
    WriteJetFile({{Tbz300(2, true), Tb112()}, u"seed7391", date},
                 (dir / "both-password.mdb").string());
    WriteJetFile({{Tb112()}, u"", date}, (dir / "tb112.mdb").string());
    WriteJetFile({{}, u"", date}, (dir / "empty.mdb").string());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_make_seeds ROOT\n";
        return 2;
    }
    const fs::path root = argv[1];
    try {
        const std::vector<std::string> poems = {
            Utf8ToAnsi("床前明月光，疑是地上霜。\r\n举头望明月，低头思故乡。"),
            Utf8ToAnsi("风急天高猿啸哀，渚清沙白鸟飞回。无边落木萧萧下，不尽长江滚滚来。"),
            Utf8ToAnsi("春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少？"),
            Utf8ToAnsi("“问君能有几多愁？恰似一江春水向东流。”（李煜）……"),
            "abc, def. ghi!\n\xB4\xB2\xC7\xB0",
        };
        WriteTexts(root / "fuzz_sentence_split", poems);
        WriteTexts(root / "fuzz_display_lines", poems);
        // Limit byte, split point (in UTF-16 units), then before and after.
        auto edit = [](unsigned char limit, const std::u16string& before,
                       const std::u16string& after) {
            std::string s{static_cast<char>(limit), static_cast<char>(before.size())};
            s.append(reinterpret_cast<const char*>(before.data()), before.size() * 2);
            s.append(reinterpret_cast<const char*>(after.data()), after.size() * 2);
            return s;
        };
        WriteTexts(root / "fuzz_keyword_limit",
                   {edit(2, u"", u"春"), edit(2, u"a", u"ab"), edit(2, u"", u"春天来了"),
                    edit(2, u"", u"\U0001F600"), edit(2, u"x", u"x\u00E9\u00E9"),
                    edit(1, u"", u"ab")});
        WriteTexts(root / "fuzz_connection_string",
                   {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/fhl/db21.mdb;Jet "
                    "OLEDB:Database Password=\"a;b\"\"c\";Locale Identifier=2052;",
                    "Provider=SQLOLEDB.1;Data Source=tcp:db.example,1433;Initial "
                    "Catalog=poems;User ID=reader;Password='p;w';Connect Timeout=5",
                    "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=5432;Database=poems;"
                    "UID=u;PWD={x}}y};",
                    "DSN=poems;UID=u;PWD=secret",
                    "Provider=SQLNCLI11;Server=.\\SQL;"
                    "Integrated Security=SSPI;"});
        // Store images: of these poems, of one poem, of none.
        fs::create_directories(root / "fuzz_store_image");
        for (size_t n : {poems.size(), size_t{1}, size_t{0}}) {
            TPoemArray array;
            for (size_t i = 0; i < n; ++i) {
                array.AppendPoem("T" + std::to_string(i), "A", "D", poems[i],
                                 static_cast<int32_t>(i));
            }
            TPoemStore store;
            store.Assign(std::move(array), n > 1);
            WriteStoreImage(
                (root / "fuzz_store_image" / ("poems" + std::to_string(n) + ".fhlstore")).string(),
                store.Poems(), store.Index(), store.HasFame(), TSourceIdentity{});
        }
        WriteDatabases(root / "fuzz_jet_open");
        WriteDatabases(root / "fuzz_libmdb");
        // Page 0 of each database seed.
        fs::create_directories(root / "fuzz_jet_header");
        for (const auto& entry : fs::directory_iterator(root / "fuzz_jet_open")) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string page(4096, '\0');
            in.read(page.data(), static_cast<std::streamsize>(page.size()));
            page.resize(static_cast<size_t>(in.gcount()));
            WriteFile(root / "fuzz_jet_header" / entry.path().filename(), page);
        }
    } catch (const std::exception& e) {
        std::cerr << "fuzz_make_seeds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
