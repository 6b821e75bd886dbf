// The in-memory poem store: one record per poem, with the sentences cut from its text.
#pragma once

#include <string>
#include <vector>

using TStrArray = std::vector<std::string>;

struct TPoemRecord {
    std::string Title;
    std::string Author;
    std::string Dynasty;
    std::string Content;
    TStrArray Sentences;
};

using TPoemArray = std::vector<TPoemRecord>;
