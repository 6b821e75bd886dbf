#include "game/used_sentences.h"

bool TUsedSentences::Contains(const std::string& sentence) const {
    return FKeys.count(sentence) != 0;
}

void TUsedSentences::Add(const std::string& sentence) { FKeys.insert(sentence); }

void TUsedSentences::Clear() { FKeys.clear(); }
