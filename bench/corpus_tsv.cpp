#include "bench/corpus_tsv.h"

#include "store/sentence_split.h"
#include "store/text_cp936.h"

#include <fstream>
#include <stdexcept>
#include <vector>

std::string UnescapeCopyField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            out.push_back(field[i]);
            continue;
        }
        const char c = field[++i];
        switch (c) {
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'b':
            out.push_back('\b');
            break;
        case 'f':
            out.push_back('\f');
            break;
        case 'v':
            out.push_back('\v');
            break;
        default:
            out.push_back(c);
            break;
        }
    }
    return out;
}

TCorpusStore ReadCorpusStore(const std::string& path, const std::string& dynastyUtf8) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    // Untitled poems are named after the source that holds these rows.
    const std::string displayName = Utf8ToAnsi("其他诗词");
    TCorpusStore store;
    std::string line;
    std::vector<std::string_view> fields;
    while (std::getline(in, line)) {
        fields.clear();
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
            fields.emplace_back(line.data() + start, tab - start);
        }
        fields.emplace_back(line.data() + start, line.size() - start);
        if (fields.size() != 4) {
            throw std::runtime_error("not a TB100 row in " + path + ": " + line.substr(0, 80));
        }
        if (!dynastyUtf8.empty() && UnescapeCopyField(fields[2]) != dynastyUtf8) {
            continue;
        }
        TPoemRecord poem;
        poem.Title = Utf8ToAnsi(UnescapeCopyField(fields[0]));
        poem.Author = Utf8ToAnsi(UnescapeCopyField(fields[1]));
        poem.Dynasty = TrimBytes(Utf8ToAnsi(UnescapeCopyField(fields[2])));
        poem.Content = Utf8ToAnsi(UnescapeCopyField(fields[3]));
        if (poem.Title.empty()) {
            poem.Title = displayName + std::to_string(store.Count + 1);
        }
        int count = 0;
        SplitSentences(poem.Content, poem.Sentences, count);
        if (count == 0) {
            continue;
        }
        store.TextBytes +=
            poem.Title.size() + poem.Author.size() + poem.Dynasty.size() + poem.Content.size();
        store.Sentences += poem.Sentences.size();
        store.Poems.push_back(std::move(poem));
        ++store.Count;
    }
    return store;
}
