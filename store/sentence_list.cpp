// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/sentence_list.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

TSentenceList::TSentenceList(std::initializer_list<std::string_view> sentences) {
    for (std::string_view s : sentences) {
        push_back(s);
    }
}

std::string_view TSentenceList::operator[](size_t i) const {
    if (FLength != kMixed) {
        const size_t at = i * (size_t{FLength} + 1);
        return {FBytes.data() + at + 1, FLength};
    }
    auto it = begin();
    std::advance(it, static_cast<std::ptrdiff_t>(i));
    return *it;
}

void TSentenceList::push_back(std::string_view sentence) {
    if (sentence.size() > std::numeric_limits<uint8_t>::max() - 1) {
        throw std::length_error("a sentence is too long for the sentence list");
    }
    if (FCount == std::numeric_limits<uint32_t>::max()) {
        throw std::length_error("too many sentences in one poem");
    }
    const auto length = static_cast<uint8_t>(sentence.size());
    if (FCount == 0) {
        FLength = length;
    } else if (FLength != length) {
        FLength = kMixed;
    }
    FBytes.push_back(static_cast<char>(length));
    FBytes.append(sentence);
    ++FCount;
}

void TSentenceList::assign(size_t count, std::string_view sentence) {
    clear();
    FBytes.reserve(count * (sentence.size() + 1));
    for (size_t i = 0; i < count; ++i) {
        push_back(sentence);
    }
}

void TSentenceList::append(const TSentenceList& other) {
    if (other.FCount == 0) {
        return;
    }
    if (other.FCount > std::numeric_limits<uint32_t>::max() - FCount) {
        throw std::length_error("too many sentences in one poem");
    }
    FBytes.reserve(FBytes.size() + other.FBytes.size());
    FBytes.append(other.FBytes);
    FLength = FCount == 0 || FLength == other.FLength ? other.FLength : kMixed;
    FCount += other.FCount;
}

void TSentenceList::clear() {
    FBytes.clear();
    FCount = 0;
    FLength = 0;
}

bool TSentenceList::operator==(const std::vector<std::string>& other) const {
    return SentencesEqual(*this, other);
}

std::vector<std::string> TSentenceList::ToStrings() const {
    return SentencesToStrings(*this);
}
