// Poem stores for the benchmarks, filled straight from the rows of table TB100 as COPY text
// (TITLE, AUTHOR, DYNASTY, CONTENT; what tools/databuild/remote_tsv.mjs writes). Each row
// becomes a record the way the loader makes one: text in code page 936, sentences cut by
// SplitSentences, rows without a sentence dropped, missing titles numbered.
#pragma once

#include "store/poem_record.h"

#include <cstdint>
#include <string>

struct TCorpusStore {
    TPoemArray Poems;
    int Count = 0;
    uint64_t TextBytes = 0; // title, author, dynasty and content in code page 936
    uint64_t Sentences = 0;
};

// Reads the file; with a non-empty dynasty (UTF-8) only rows of that dynasty are taken.
// Throws std::runtime_error when the file cannot be read.
TCorpusStore ReadCorpusStore(const std::string& path, const std::string& dynastyUtf8);

// Undoes COPY text escapes (\\, \t, \n, \r and the like) in one field.
std::string UnescapeCopyField(std::string_view field);
