// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/lookups.h"

#include "store/text_cp936.h"

#include <algorithm>
#include <optional>

namespace {

size_t UsableCount(const TPoemArray& poems, int count) {
    return std::min(poems.size(), static_cast<size_t>(std::max(count, 0)));
}

std::optional<TStoredPoem> Found(const std::string& s, const TPoemArray& poems, int count,
                                 const TPoemIndex* index) {
    const int i = FindPoemIndex(s, poems, count, index);
    if (i < 0) {
        return std::nullopt;
    }
    return poems[static_cast<size_t>(i)];
}

} // namespace

int ScanForPoem(const std::string& s, const TPoemArray& poems, int count) {
    const size_t n = UsableCount(poems, count);
    for (size_t i = 0; i < n; ++i) {
        for (const auto& sentence : poems[i].Sentences) {
            if (sentence == s) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

int FindPoemIndex(const std::string& s, const TPoemArray& poems, int count,
                  const TPoemIndex* index) {
    if (index != nullptr && index->Covers(poems, count)) {
        return index->FindPoem(s);
    }
    return ScanForPoem(s, poems, count);
}

std::optional<uint32_t> FindReadingSentence(const std::string& s, const TPoemArray& poems,
                                            int count, const TPoemIndex* index) {
    if (index != nullptr && index->Covers(poems, count)) {
        return index->FindReading(s);
    }
    const uint32_t sentences = poems.FirstSentence(UsableCount(poems, count));
    for (uint32_t r = 0; r < poems.ReadingCount() && poems.ReadingSentence(r) < sentences; ++r) {
        if (poems.ReadingText(r) == s) {
            return poems.ReadingSentence(r);
        }
    }
    return std::nullopt;
}

TFoundLine FindLine(const std::string& s, const TPoemArray& poems, int count,
                    const TPoemIndex* index, bool withReadings) {
    TFoundLine found;
    found.Poem = FindPoemIndex(s, poems, count, index);
    if (found.Poem >= 0) {
        found.Sentence = s;
        return found;
    }
    if (withReadings) {
        if (const std::optional<uint32_t> id = FindReadingSentence(s, poems, count, index)) {
            found.Poem = static_cast<int>(poems.PoemOfSentence(*id));
            found.Sentence = poems.SentenceText(*id);
            found.Reading = true;
        }
    }
    return found;
}

std::string FindPoemTitle(const std::string& s, const TPoemArray& poems, int count,
                          const TPoemIndex* index) {
    const std::optional<TStoredPoem> poem = Found(s, poems, count, index);
    return poem ? std::string(poem->Title) : std::string();
}

std::string FindPoemAuthor(const std::string& s, const TPoemArray& poems, int count,
                           const TPoemIndex* index) {
    const std::optional<TStoredPoem> poem = Found(s, poems, count, index);
    return poem ? std::string(poem->Author) : std::string();
}

std::string FindPoemDynasty(const std::string& s, const TPoemArray& poems, int count,
                            const TPoemIndex* index) {
    const std::optional<TStoredPoem> poem = Found(s, poems, count, index);
    return poem ? std::string(poem->Dynasty) : std::string();
}

std::string FindPoemContent(const std::string& s, const TPoemArray& poems, int count,
                            const TPoemIndex* index) {
    const std::optional<TStoredPoem> poem = Found(s, poems, count, index);
    return poem ? std::string(poem->Content) : std::string();
}

std::string ReferenceOf(const TStoredPoem& poem) {
    static const std::string open = Utf8ToAnsi("《");
    static const std::string close = Utf8ToAnsi("》");
    static const std::string dynOpen = Utf8ToAnsi("【");
    static const std::string dynClose = Utf8ToAnsi("】");
    std::string ref = open;
    ref.append(poem.Title).append(close);
    if (!poem.Dynasty.empty()) {
        ref.append(dynOpen).append(poem.Dynasty).append(dynClose);
    }
    ref.append(poem.Author);
    return ref;
}

std::string PoemReference(const std::string& s, const TPoemArray& poems, int count,
                          const TPoemIndex* index) {
    const std::optional<TStoredPoem> poem = Found(s, poems, count, index);
    return poem ? ReferenceOf(*poem) : std::string();
}
