// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/reference_scans.h"

#include "store/lookups.h"
#include "store/sentence_key.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace {

size_t Usable(const TPoemArray& poems, int count) {
    return std::min(poems.size(), static_cast<size_t>(std::max(count, 0)));
}

std::optional<TStoredPoem> ScanFirst(const std::string& s, const TPoemArray& poems, int count) {
    const size_t n = Usable(poems, count);
    for (size_t i = 0; i < n; ++i) {
        const TStoredPoem poem = poems[i];
        for (std::string_view sentence : poem.Sentences) {
            if (sentence == s) {
                return poem;
            }
        }
    }
    return std::nullopt;
}

} // namespace

bool TReferenceUsed::Contains(const std::string& sentence) const {
    return std::binary_search(FKeys.begin(), FKeys.end(), SentenceKey(sentence));
}

void TReferenceUsed::Add(const std::string& sentence) {
    std::string key = SentenceKey(sentence);
    auto at = std::lower_bound(FKeys.begin(), FKeys.end(), key);
    if (at == FKeys.end() || *at != key) {
        FKeys.insert(at, std::move(key));
    }
}

void TReferenceUsed::Assign(const std::vector<std::string>& keys) {
    FKeys = keys;
    std::sort(FKeys.begin(), FKeys.end());
    FKeys.erase(std::unique(FKeys.begin(), FKeys.end()), FKeys.end());
}

TAnswerVerdict ScanCheckAnswer(const std::string& sentence, const TRule& rule,
                               const TReferenceUsed& used, const TPoemArray& poems, int count) {
    if (sentence.empty()) {
        return TAnswerVerdict::Empty;
    }
    if (rule.KeywordMode && !FitsRule(sentence, rule)) {
        return rule.Kind == TPlayKind::Place         ? TAnswerVerdict::WrongPlace
               : rule.Kind == TPlayKind::TwoKeywords ? TAnswerVerdict::MissingKeywords
                                                     : TAnswerVerdict::MissingKeyword;
    }
    if (!rule.KeywordMode && !MatchesTheme(sentence, rule.Theme)) {
        return TAnswerVerdict::OffTheme;
    }
    if (used.Contains(sentence)) {
        return TAnswerVerdict::AlreadySaid;
    }
    return ScanFirst(sentence, poems, count).has_value() ? TAnswerVerdict::Accepted
                                                         : TAnswerVerdict::NotInStore;
}

std::string ScanPoemTitle(const std::string& s, const TPoemArray& poems, int count) {
    const std::optional<TStoredPoem> poem = ScanFirst(s, poems, count);
    return poem ? std::string(poem->Title) : std::string();
}

std::string ScanPoemAuthor(const std::string& s, const TPoemArray& poems, int count) {
    const std::optional<TStoredPoem> poem = ScanFirst(s, poems, count);
    return poem ? std::string(poem->Author) : std::string();
}

std::string ScanPoemDynasty(const std::string& s, const TPoemArray& poems, int count) {
    const std::optional<TStoredPoem> poem = ScanFirst(s, poems, count);
    return poem ? std::string(poem->Dynasty) : std::string();
}

std::string ScanPoemContent(const std::string& s, const TPoemArray& poems, int count) {
    const std::optional<TStoredPoem> poem = ScanFirst(s, poems, count);
    return poem ? std::string(poem->Content) : std::string();
}

std::string ScanPoemReference(const std::string& s, const TPoemArray& poems, int count) {
    const std::optional<TStoredPoem> poem = ScanFirst(s, poems, count);
    return poem ? ReferenceOf(*poem) : std::string();
}

TScanReply ScanPickComputerSentence(const TRule& rule, TReferenceUsed& used,
                                    const TPoemArray& poems, int count,
                                    const TRandomIndex& random) {
    TScanReply reply;
    std::vector<std::pair<uint32_t, uint32_t>> candidates;
    const size_t n = Usable(poems, count);
    for (size_t i = 0; i < n; ++i) {
        uint32_t j = 0;
        for (std::string_view sentence : poems[i].Sentences) {
            const std::string t(sentence);
            const uint32_t at = j++;
            if (used.Contains(t)) {
                continue;
            }
            if (!FitsRule(t, rule)) {
                continue;
            }
            candidates.emplace_back(static_cast<uint32_t>(i), at);
        }
    }
    reply.Candidates = candidates.size();
    if (candidates.empty()) {
        return reply;
    }
    const auto [i, j] = candidates[random(candidates.size()) % candidates.size()];
    const TStoredPoem poem = poems[i];
    reply.Found = true;
    reply.Sentence = poem.Sentences[j];
    reply.Title = poem.Title;
    reply.Author = poem.Author;
    used.Add(reply.Sentence);
    return reply;
}
