// The in-memory poem store: every poem's title, author, dynasty and content in one byte
// arena, and each sentence as the place of its bytes there, mostly inside its poem's content
// (a sentence is a run of the content unless dropped one-byte characters sat inside it; only
// those are copied). Reading a poem gives a TStoredPoem of views into the arena, valid until
// the array changes. Sentences are also numbered across the whole array in store order (poem
// 0 first, and within a poem in text order). A poem's readings (other forms of its sentences,
// store/sentence_readings.h) are kept in the arena too, each with the number of its sentence;
// they never change the poem's own text or sentences.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/cursor_iterator.h"
#include "store/pod_buffer.h"
#include "store/poem_record.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// The sentences of one stored poem, read as string views.
class TSentenceView {
  private:
    // Stands on a sentence's entry.
    struct TCursor {
        const char* Text = nullptr;
        const uint32_t* At = nullptr;
        std::string_view Read() const { return Decode(Text, *At); }
        void Next() { ++At; }
        void Advance(std::ptrdiff_t n) { At += n; }
        std::ptrdiff_t Distance(const TCursor& other) const { return At - other.At; }
        bool operator==(const TCursor& other) const { return At == other.At; }
    };

  public:
    using const_iterator = TCursorIterator<TCursor>;
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = size_t;

    TSentenceView() = default;
    TSentenceView(const char* text, const uint32_t* entries, uint32_t count)
        : FText(text), FEntries(entries), FCount(count) {}

    size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    std::string_view operator[](size_t i) const { return Decode(FText, FEntries[i]); }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[FCount - 1]; }
    const_iterator begin() const { return const_iterator(TCursor{FText, FEntries}); }
    const_iterator end() const { return const_iterator(TCursor{FText, FEntries + FCount}); }

    // Equal to a list of strings element by element.
    bool operator==(const std::vector<std::string>& other) const;
    // The sentences as separate strings.
    std::vector<std::string> ToStrings() const;

    // Where a sentence's bytes are: the top two bits tell how to read the rest, an offset
    // into the arena.
    static constexpr uint32_t kOffsetBits = 30;
    static constexpr uint32_t kOffsetMask = (uint32_t{1} << kOffsetBits) - 1;
    enum : uint32_t {
        kFive = 0u << kOffsetBits,  // ten bytes at the offset
        kSeven = 1u << kOffsetBits, // fourteen bytes at the offset
        kOther = 2u << kOffsetBits, // a length byte at the offset, then the bytes
    };
    static std::string_view Decode(const char* text, uint32_t entry) {
        const char* at = text + (entry & kOffsetMask);
        switch (entry & ~kOffsetMask) {
        case kFive:
            return {at, 10};
        case kSeven:
            return {at, 14};
        default:
            return {at + 1, static_cast<unsigned char>(*at)};
        }
    }

  private:
    const char* FText = nullptr;
    const uint32_t* FEntries = nullptr;
    uint32_t FCount = 0;
};

// One stored poem, read from the array: views into it.
struct TStoredPoem {
    std::string_view Title;
    std::string_view Author;
    std::string_view Dynasty;
    std::string_view Content;
    TSentenceView Sentences;
    int32_t Fame = 0;

    // A record of its own with copies of the fields (the poem's readings are the array's and
    // are not among them).
    TPoemRecord ToRecord() const;
};

class TPoemArray {
  private:
    // Stands on a poem's number.
    struct TCursor {
        const TPoemArray* Poems = nullptr;
        size_t Index = 0;
        TStoredPoem Read() const { return (*Poems)[Index]; }
        void Next() { ++Index; }
        void Advance(std::ptrdiff_t n) { Index += static_cast<size_t>(n); }
        std::ptrdiff_t Distance(const TCursor& other) const {
            return static_cast<std::ptrdiff_t>(Index) - static_cast<std::ptrdiff_t>(other.Index);
        }
        bool operator==(const TCursor& other) const { return Index == other.Index; }
    };

  public:
    using const_iterator = TCursorIterator<TCursor>;
    using iterator = const_iterator;
    using value_type = TStoredPoem;
    using size_type = size_t;

    TPoemArray();
    TPoemArray(std::initializer_list<TPoemRecord> poems);
    TPoemArray(size_t count, const TPoemRecord& poem);
    template <typename TIt> TPoemArray(TIt first, TIt last) : TPoemArray() {
        for (; first != last; ++first) {
            push_back(*first);
        }
    }

    size_t size() const { return FFame.size(); }
    bool empty() const { return FFame.empty(); }
    // Unchecked, like a vector's.
    TStoredPoem operator[](size_t i) const {
        const char* text = FText.data();
        const uint32_t* at = FFields.data() + i * kFields;
        TStoredPoem poem;
        poem.Title = std::string_view(text + at[0], at[1] - at[0]);
        poem.Author = std::string_view(text + at[1], at[2] - at[1]);
        poem.Dynasty = std::string_view(text + at[2], at[3] - at[2]);
        poem.Content = std::string_view(text + at[3], at[4] - at[3]);
        poem.Sentences = TSentenceView(text, FSentences.data() + FFirstSentence[i],
                                       FFirstSentence[i + 1] - FFirstSentence[i]);
        poem.Fame = FFame[i];
        return poem;
    }
    TStoredPoem front() const { return (*this)[0]; }
    TStoredPoem back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return const_iterator(TCursor{this, 0}); }
    const_iterator end() const { return const_iterator(TCursor{this, size()}); }

    // Appends a copy of the poem, its sentences as they are (they need not come from its
    // content), and the usable entries of its Readings. A sentence is at most 255 bytes
    // (std::length_error beyond, and for a store of more than 1 GiB of text).
    void push_back(const TPoemRecord& poem);
    void push_back(const TStoredPoem& poem);
    // Appends a poem whose sentences are cut from content by SplitSentences, with the usable
    // entries of readings. A content without a sentence appends nothing and gives false.
    bool AppendPoem(std::string_view title, std::string_view author, std::string_view dynasty,
                    std::string_view content, int32_t fame, std::string_view readings = {});

    // Changes one poem's fame; std::out_of_range for a poem outside the array.
    void SetFame(size_t i, int32_t fame);

    // Room for this many poems, so that their fixed parts are allocated once.
    void reserve(size_t poems);
    // Gives back the unused capacity of every part.
    void shrink_to_fit();
    void clear();

    // Sentences across the array: their number, the number of poem i's first sentence (i up
    // to size()), the text of sentence id and its poem (all unchecked).
    uint32_t SentenceCount() const { return FFirstSentence.back(); }
    uint32_t FirstSentence(size_t i) const { return FFirstSentence[i]; }
    std::string_view SentenceText(uint32_t id) const {
        return TSentenceView::Decode(FText.data(), FSentences[id]);
    }
    size_t PoemOfSentence(uint32_t id) const;

    // Readings across the array, ordered by the number of their sentence (store order, then
    // as the poem listed them): their number, the text of reading r and the number of the
    // sentence it is a form of (unchecked).
    uint32_t ReadingCount() const { return static_cast<uint32_t>(FReadingSentence.size()); }
    std::string_view ReadingText(uint32_t r) const {
        return TSentenceView::Decode(FText.data(), FReadings[r]);
    }
    uint32_t ReadingSentence(uint32_t r) const { return FReadingSentence[r]; }

    // Bytes held, for the memory figures: the arena, the per-poem and per-sentence parts.
    size_t TextBytes() const { return FText.size(); }
    size_t TableBytes() const;

    // Every buffer, in a fixed order: the store image (store/store_image.h) writes and maps
    // the array through this list alone, so a buffer added to the array is one line here.
    template <typename TFn> void ForEachBuffer(TFn&& fn) { Buffers(*this, fn); }
    template <typename TFn> void ForEachBuffer(TFn&& fn) const { Buffers(*this, fn); }
    // After its buffers were filled from a store image: true when every offset, length and
    // count agrees, so that no read of the array leaves its buffers (store/mapped_checks.cpp).
    bool MappedPartsAgree(std::string& why) const;

  private:
    template <typename TSelf, typename TFn> static void Buffers(TSelf& self, TFn& fn) {
        fn(self.FText);
        fn(self.FFields);
        fn(self.FFame);
        fn(self.FFirstSentence);
        fn(self.FSentences);
        fn(self.FReadings);
        fn(self.FReadingSentence);
    }

    // Per poem, the arena offsets of its title, author, dynasty and content, then the end of
    // its content.
    static constexpr size_t kFields = 5;

    // Writes the four fields; gives the offset of the content.
    uint32_t AppendFields(std::string_view title, std::string_view author, std::string_view dynasty,
                          std::string_view content);
    // A sentence found at start in the content (at contentAt in the arena), or a copy.
    void AppendSentence(std::string_view sentence, uint32_t contentAt, size_t start);
    // The usable entries of readings for the poem whose sentences start at firstSentence (the
    // poem being appended, before EndPoem).
    void AppendReadings(std::string_view readings, size_t firstSentence);
    // Ends the poem begun by AppendFields: checks the sizes, then its fixed parts.
    void EndPoem(int32_t fame);
    void Rollback(size_t textSize, size_t sentenceCount, size_t readingCount);

    // Offsets into the arena: the top two bits of a sentence's entry are its kind.
    static constexpr size_t kMostText = size_t{1} << TSentenceView::kOffsetBits;

    TPodBuffer<char> FText;
    TPodBuffer<uint32_t> FFields;
    TPodBuffer<int32_t> FFame;
    TPodBuffer<uint32_t> FFirstSentence; // one more than there are poems
    TPodBuffer<uint32_t> FSentences;
    // Per reading, its bytes (a sentence entry: kFive or kSeven and an arena offset) and the
    // number of its sentence; ascending by that number.
    TPodBuffer<uint32_t> FReadings;
    TPodBuffer<uint32_t> FReadingSentence;
};
