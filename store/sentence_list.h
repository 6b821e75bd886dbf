// The sentences of one poem, packed into one string: each sentence's bytes follow a byte
// that gives their length. A poem costs one allocation for all its sentences instead of a
// string each, and reading a sentence gives a view into that string, valid until the list
// changes.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/cursor_iterator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// For any list of sentences read as string views (the packed list here, the store's view).
template <typename TSentences>
bool SentencesEqual(const TSentences& sentences, const std::vector<std::string>& plain) {
    return plain.size() == sentences.size() &&
           std::equal(sentences.begin(), sentences.end(), plain.begin());
}
template <typename TSentences>
std::vector<std::string> SentencesToStrings(const TSentences& sentences) {
    return std::vector<std::string>(sentences.begin(), sentences.end());
}

class TSentenceList {
  private:
    // Stands on a sentence's length byte.
    struct TCursor {
        const char* At = nullptr;
        std::string_view Read() const { return {At + 1, static_cast<unsigned char>(*At)}; }
        void Next() { At += 1 + static_cast<unsigned char>(*At); }
        bool operator==(const TCursor&) const = default;
    };

  public:
    using const_iterator = TCursorIterator<TCursor>;
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = size_t;

    TSentenceList() = default;
    TSentenceList(std::initializer_list<std::string_view> sentences);

    size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    // Constant time when every sentence has the same length (most poems), else a walk.
    std::string_view operator[](size_t i) const;
    std::string_view front() const { return *begin(); }
    std::string_view back() const { return (*this)[FCount - 1]; }
    const_iterator begin() const { return const_iterator(TCursor{FBytes.data()}); }
    const_iterator end() const { return const_iterator(TCursor{FBytes.data() + FBytes.size()}); }

    // A sentence is at most 255 bytes (std::length_error beyond).
    void push_back(std::string_view sentence);
    void emplace_back(const char* bytes, size_t size) { push_back(std::string_view(bytes, size)); }
    void assign(size_t count, std::string_view sentence);
    // Appends every sentence of other, growing the storage once.
    void append(const TSentenceList& other);
    void clear();
    // Bytes of all sentences with their length bytes, for sizing ahead.
    void reserve(size_t bytes) { FBytes.reserve(bytes); }
    // Gives back unused capacity.
    void shrink_to_fit() { FBytes.shrink_to_fit(); }

    bool operator==(const TSentenceList& other) const {
        return FCount == other.FCount && FBytes == other.FBytes;
    }
    // Equal to a list of strings element by element.
    bool operator==(const std::vector<std::string>& other) const;

    // The sentences as separate strings.
    std::vector<std::string> ToStrings() const;

  private:
    static constexpr uint8_t kMixed = 0xFF;

    std::string FBytes;
    uint32_t FCount = 0;
    uint8_t FLength = 0; // the length every sentence has; 0 when empty, kMixed when they differ
};
