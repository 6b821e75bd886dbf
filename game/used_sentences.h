// The sentences already said in a game: a sorted set whose equality is a case-insensitive
// collation, not byte equality.
#pragma once

#include <set>
#include <string>

class TUsedSentences {
public:
    bool Contains(const std::string& sentence) const;
    // Adds the sentence unless an equal one is there; adding twice is not an error.
    void Add(const std::string& sentence);
    void Clear();
    size_t Count() const { return FKeys.size(); }

private:
    std::set<std::string> FKeys;
};
