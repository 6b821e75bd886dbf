// Two stores compared as a player would meet them: every poem field by field and sentence by
// sentence, fame, and the index's buffers byte for byte (equal buffers answer every look-up
// alike).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/poem_store.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace store_compare {

// The bytes of every buffer of owner, in its order.
template <typename TOwner>
std::vector<std::vector<unsigned char>> BufferBytes(const TOwner& owner) {
    std::vector<std::vector<unsigned char>> out;
    owner.ForEachBuffer([&](const auto& buffer) {
        const auto* at = reinterpret_cast<const unsigned char*>(buffer.data());
        out.emplace_back(at, at + buffer.size() * sizeof(buffer.data()[0]));
    });
    return out;
}

} // namespace store_compare

inline void ExpectSameStore(const TPoemStore& expected, const TPoemStore& actual) {
    ASSERT_EQ(expected.Count(), actual.Count());
    EXPECT_EQ(expected.HasFame(), actual.HasFame());
    const TPoemArray& a = expected.Poems();
    const TPoemArray& b = actual.Poems();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(a.SentenceCount(), b.SentenceCount());
    for (size_t i = 0; i < a.size(); ++i) {
        const TStoredPoem p = a[i];
        const TStoredPoem q = b[i];
        ASSERT_EQ(p.Title, q.Title) << "poem " << i;
        ASSERT_EQ(p.Author, q.Author) << "poem " << i;
        ASSERT_EQ(p.Dynasty, q.Dynasty) << "poem " << i;
        ASSERT_EQ(p.Content, q.Content) << "poem " << i;
        ASSERT_EQ(p.Fame, q.Fame) << "poem " << i;
        ASSERT_EQ(p.Sentences.size(), q.Sentences.size()) << "poem " << i;
        for (size_t k = 0; k < p.Sentences.size(); ++k) {
            ASSERT_EQ(p.Sentences[k], q.Sentences[k]) << "poem " << i << " sentence " << k;
        }
    }
    // The readings, each as its text and the sentence it stands for.
    ASSERT_EQ(a.ReadingCount(), b.ReadingCount());
    for (uint32_t r = 0; r < a.ReadingCount(); ++r) {
        ASSERT_EQ(a.ReadingText(r), b.ReadingText(r)) << "reading " << r;
        ASSERT_EQ(a.ReadingSentence(r), b.ReadingSentence(r)) << "reading " << r;
    }
    ASSERT_TRUE(actual.Index().Covers(b, actual.Count()));
    EXPECT_EQ(expected.Index().ReadingCount(), actual.Index().ReadingCount());
    EXPECT_EQ(expected.Index().SentenceCount(), actual.Index().SentenceCount());
    EXPECT_TRUE(store_compare::BufferBytes(expected.Index()) ==
                store_compare::BufferBytes(actual.Index()));
}
