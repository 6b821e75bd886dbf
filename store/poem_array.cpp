// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/poem_array.h"

#include "store/sentence_readings.h"
#include "store/sentence_split.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

// Keeps many poems in a few flat buffers: one text arena, plus tables of offsets into it and
// running sentence counts. An append writes the four fields, then the sentence entries, then the
// readings, and EndPoem closes the poem last; each step depends on the buffers the earlier ones
// filled. Both ways of appending note the buffer sizes first, and on an exception they cut the
// buffers back through Rollback and rethrow. Views handed out point into the arena, so later
// appends can leave them dangling.
bool TSentenceView::operator==(const std::vector<std::string>& other) const {
    return SentencesEqual(*this, other);
}

std::vector<std::string> TSentenceView::ToStrings() const {
    return SentencesToStrings(*this);
}

TPoemRecord TStoredPoem::ToRecord() const {
    TPoemRecord record;
    record.Title = Title;
    record.Author = Author;
    record.Dynasty = Dynasty;
    record.Content = Content;
    for (std::string_view s : Sentences) {
        record.Sentences.push_back(s);
    }
    record.Fame = Fame;
    return record;
}

TPoemArray::TPoemArray() {
    // A leading 0 keeps this table one entry longer than the poem count, so the end of poem i can
    // be read at i + 1 and SentenceCount() gives 0 for an empty array.
    FFirstSentence.push_back(0);
}

TPoemArray::TPoemArray(std::initializer_list<TPoemRecord> poems) : TPoemArray() {
    for (const TPoemRecord& poem : poems) {
        push_back(poem);
    }
}

TPoemArray::TPoemArray(size_t count, const TPoemRecord& poem) : TPoemArray() {
    reserve(count);
    for (size_t i = 0; i < count; ++i) {
        push_back(poem);
    }
}

// With starts {0, 2, 2, 5}, id 2 finds the entry at 3 and gives poem 2, passing over poem 1, which
// has no sentence. The id must be below SentenceCount(): id 5 here would give 3, which is no poem.
size_t TPoemArray::PoemOfSentence(uint32_t id) const {
    // The last poem whose first sentence is at or before id (poems without a sentence share
    // their number with the next poem, which comes later).
    const uint32_t* first = FFirstSentence.begin();
    const uint32_t* after = std::upper_bound(first, FFirstSentence.end(), id);
    return static_cast<size_t>(after - first) - 1;
}

size_t TPoemArray::TableBytes() const {
    // Counts elements in use, not reserved capacity; the arena is left to TextBytes().
    return (FFields.size() + FFirstSentence.size() + FSentences.size() + FReadings.size() +
            FReadingSentence.size()) *
               sizeof(uint32_t) +
           FFame.size() * sizeof(int32_t);
}

uint32_t TPoemArray::AppendFields(std::string_view title, std::string_view author,
                                  std::string_view dynasty, std::string_view content) {
    const size_t more = title.size() + author.size() + dynasty.size() + content.size();
    // Comparing with the room left keeps the total within 30-bit offsets.
    if (more > kMostText - FText.size()) {
        throw std::length_error("the poem store holds at most 1 GiB of text");
    }
    // Each field ends where the next starts, so five offsets describe four fields. With 100 bytes
    // in the arena and fields of 6, 4, 4 and 24 bytes, they are 100, 106, 110, 114 and 138, and
    // 114 is returned.
    uint32_t at[kFields];
    size_t k = 0;
    for (std::string_view field : {title, author, dynasty, content}) {
        at[k++] = static_cast<uint32_t>(FText.size());
        FText.append(field.data(), field.size());
    }
    at[k] = static_cast<uint32_t>(FText.size());
    FFields.append(at, kFields);
    return at[3];
}

void TPoemArray::AppendSentence(std::string_view sentence, uint32_t contentAt, size_t start) {
    // Only these two lengths have a kind that implies the length, so only they can point into the
    // content without a copy. A fourteen-byte sentence at 12 in a content at 114 becomes kSeven |
    // 126.
    if (start != std::string_view::npos && (sentence.size() == 10 || sentence.size() == 14)) {
        FSentences.push_back(
            (sentence.size() == 10 ? TSentenceView::kFive : TSentenceView::kSeven) |
            static_cast<uint32_t>(contentAt + start));
        return;
    }
    // The length has to fit the single byte written before the text.
    if (sentence.size() > std::numeric_limits<uint8_t>::max()) {
        throw std::length_error("a sentence is too long for the poem store");
    }
    if (sentence.size() + 1 > kMostText - FText.size()) {
        throw std::length_error("the poem store holds at most 1 GiB of text");
    }
    // The entry takes the arena size before the length byte goes in, because Decode expects its
    // offset to land on that byte.
    FSentences.push_back(TSentenceView::kOther | static_cast<uint32_t>(FText.size()));
    FText.push_back(static_cast<char>(sentence.size()));
    FText.append(sentence.data(), sentence.size());
}

void TPoemArray::AppendReadings(std::string_view readings, size_t firstSentence) {
    if (readings.empty()) {
        return;
    }
    // Gathered first: the sentences are read from the arena, which appending moves.
    std::vector<std::pair<size_t, std::string_view>> found;
    // The poem is not closed yet, so its sentences are taken as everything from firstSentence to
    // the end of FSentences.
    const TSentenceView sentences(FText.data(), FSentences.data() + firstSentence,
                                  static_cast<uint32_t>(FSentences.size() - firstSentence));
    ForEachReading(readings, sentences, [&](size_t i, std::string_view reading) {
        if (reading.size() != 10 && reading.size() != 14) {
            return; // a sentence made by hand may be of another length
        }
        // A repeated reading of one sentence is kept once; the same text under another sentence
        // stays.
        const auto same = [&](const auto& seen) {
            return seen.first == i && seen.second == reading;
        };
        if (std::find_if(found.begin(), found.end(), same) == found.end()) {
            found.emplace_back(i, reading);
        }
    });
    // TPoemIndex trims readings from the end by sentence number, so the numbers must ascend;
    // stability keeps the listed order within a sentence.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [i, reading] : found) {
        if (reading.size() > kMostText - FText.size()) {
            throw std::length_error("the poem store holds at most 1 GiB of text");
        }
        if (FReadings.size() >= std::numeric_limits<uint32_t>::max()) {
            throw std::length_error("too many readings for the poem store");
        }
        FReadings.push_back((reading.size() == 10 ? TSentenceView::kFive : TSentenceView::kSeven) |
                            static_cast<uint32_t>(FText.size()));
        // i counts within the poem: with firstSentence 40, i = 3 is stored as 43.
        FReadingSentence.push_back(static_cast<uint32_t>(firstSentence + i));
        FText.append(reading.data(), reading.size());
    }
}

void TPoemArray::EndPoem(int32_t fame) {
    // Sentence numbers are 32 bits wide and TPoemIndex returns poem numbers as int, so both counts
    // are checked before the tables grow.
    if (FSentences.size() >= std::numeric_limits<uint32_t>::max() ||
        size() >= std::numeric_limits<int32_t>::max()) {
        throw std::length_error("too many sentences for the poem store");
    }
    FFame.push_back(fame);
    // This one entry is both the end of this poem's sentences and the start of the next poem's.
    FFirstSentence.push_back(static_cast<uint32_t>(FSentences.size()));
}

void TPoemArray::Rollback(size_t textSize, size_t sentenceCount, size_t readingCount) {
    const size_t poems = FFame.size();
    FText.truncate(textSize);
    FSentences.truncate(sentenceCount);
    FReadings.truncate(readingCount);
    FReadingSentence.truncate(readingCount);
    // AppendFields adds its five offsets before FFame grows, so the fame count tells where
    // finished poems end: three poems keep 15 offsets and 4 sentence starts.
    FFields.truncate(poems * kFields);
    FFirstSentence.truncate(poems + 1);
}

void TPoemArray::push_back(const TPoemRecord& poem) {
    const size_t textBefore = FText.size();
    const size_t sentencesBefore = FSentences.size();
    const size_t readingsBefore = FReadings.size();
    try {
        const uint32_t contentAt =
            AppendFields(poem.Title, poem.Author, poem.Dynasty, poem.Content);
        // Each sentence is looked for in the content after the one before it; one that is not
        // there (dropped characters inside it, or a record made by hand) is copied.
        const std::string_view content = poem.Content;
        // Moving forward gives a repeated line its own place: the same ten bytes at 0 and 12 are
        // found at 0, then from 10 onwards at 12. A miss leaves the position alone, so later
        // sentences can still be found.
        size_t from = 0;
        for (std::string_view s : poem.Sentences) {
            const size_t found = s.size() == 10 || s.size() == 14
                                     ? content.find(s, std::min(from, content.size()))
                                     : std::string_view::npos;
            AppendSentence(s, contentAt, found);
            if (found != std::string_view::npos) {
                from = found + s.size();
            }
        }
        AppendReadings(poem.Readings, sentencesBefore);
        EndPoem(poem.Fame);
    } catch (...) {
        Rollback(textBefore, sentencesBefore, readingsBefore);
        throw;
    }
}

void TPoemArray::push_back(const TStoredPoem& poem) {
    // The views may point into this array, which appending can move.
    push_back(poem.ToRecord());
}

bool TPoemArray::AppendPoem(std::string_view title, std::string_view author,
                            std::string_view dynasty, std::string_view content, int32_t fame,
                            std::string_view readings) {
    const size_t textBefore = FText.size();
    const size_t sentencesBefore = FSentences.size();
    const size_t readingsBefore = FReadings.size();
    try {
        const uint32_t contentAt = AppendFields(title, author, dynasty, content);
        const int count = ForEachSentenceOf(content, [&](std::string_view sentence, size_t start) {
            // Where characters were dropped, the sentence differs from the content's bytes at
            // start, so it is passed on as a copy.
            const bool inPlace = content.compare(start, sentence.size(), sentence) == 0;
            AppendSentence(sentence, contentAt, inPlace ? start : std::string_view::npos);
        });
        if (count == 0) {
            // The four fields are already in the arena by now and have to be taken out again.
            Rollback(textBefore, sentencesBefore, readingsBefore);
            return false;
        }
        AppendReadings(readings, sentencesBefore);
        EndPoem(fame);
        return true;
    } catch (...) {
        Rollback(textBefore, sentencesBefore, readingsBefore);
        throw;
    }
}

void TPoemArray::SetFame(size_t i, int32_t fame) {
    if (i >= size()) {
        throw std::out_of_range("poem " + std::to_string(i) + " is not in the array");
    }
    FFame.MakeOwn(); // the fames of a mapped store are read-only
    FFame[i] = fame;
}

void TPoemArray::reserve(size_t poems) {
    // Only tables with a fixed share per poem are sized here; text, sentence and reading amounts
    // do not follow from the poem count.
    FFields.reserve(poems * kFields);
    FFame.reserve(poems);
    FFirstSentence.reserve(poems + 1);
}

void TPoemArray::shrink_to_fit() {
    FText.shrink_to_fit();
    FFields.shrink_to_fit();
    FFame.shrink_to_fit();
    FFirstSentence.shrink_to_fit();
    FSentences.shrink_to_fit();
    FReadings.shrink_to_fit();
    FReadingSentence.shrink_to_fit();
}

void TPoemArray::clear() {
    FText.clear();
    FFields.clear();
    FFame.clear();
    FFirstSentence.clear();
    FSentences.clear();
    FReadings.clear();
    FReadingSentence.clear();
    // Puts back the leading entry the constructor made, which the next append and SentenceCount()
    // rely on.
    FFirstSentence.push_back(0);
}
