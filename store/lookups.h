// Finding a sentence's poem: five read-only look-ups over the store, all describing the
// first poem (in store order) whose sentences hold the sentence byte for byte. Each returns
// the empty string when no poem holds it. With an index built over the same store the
// search uses it; without one, or with one built over another store, it scans.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/poem_array.h"
#include "store/poem_index.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Index of the first poem holding the sentence, or -1.
int FindPoemIndex(const std::string& s, const TPoemArray& poems, int count,
                  const TPoemIndex* index = nullptr);
// The same by a scan of records 0..count-1, sentence by sentence.
int ScanForPoem(const std::string& s, const TPoemArray& poems, int count);

// The number of the first sentence (store order) among records 0..count-1 with a reading byte
// for byte equal to s, or nothing; by the index when it covers the store, else by a scan.
std::optional<uint32_t> FindReadingSentence(const std::string& s, const TPoemArray& poems,
                                            int count, const TPoemIndex* index = nullptr);

// A line found in the store: the first poem holding it as a sentence, or else (with
// readings) the first poem with a reading equal to it.
struct TFoundLine {
    int Poem = -1;
    // The sentence the line stands for: the line itself, or the sentence it is a reading of
    // (a view into the store). Valid while the line and the store are.
    std::string_view Sentence;
    bool Reading = false;
    bool Found() const { return Poem >= 0; }
};
TFoundLine FindLine(const std::string& s, const TPoemArray& poems, int count,
                    const TPoemIndex* index, bool withReadings);

std::string FindPoemTitle(const std::string& s, const TPoemArray& poems, int count,
                          const TPoemIndex* index = nullptr);
std::string FindPoemAuthor(const std::string& s, const TPoemArray& poems, int count,
                           const TPoemIndex* index = nullptr);
std::string FindPoemDynasty(const std::string& s, const TPoemArray& poems, int count,
                            const TPoemIndex* index = nullptr);
std::string FindPoemContent(const std::string& s, const TPoemArray& poems, int count,
                            const TPoemIndex* index = nullptr);
// "《Title》", then "【Dynasty】" when there is a dynasty, then the author.
std::string PoemReference(const std::string& s, const TPoemArray& poems, int count,
                          const TPoemIndex* index = nullptr);

// The reference text of one record.
std::string ReferenceOf(const TStoredPoem& poem);
