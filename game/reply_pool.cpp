// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/reply_pool.h"

#include "game/used_sentences.h"
#include "store/sentence_key.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <utility>

namespace {

std::vector<uint32_t> WordCandidates(const TPoemIndex& index, std::string_view word) {
    if (word.empty()) {
        return {};
    }
    // The rarest character of the word bounds the candidates; a one-character word is done.
    TPostingList rarest;
    size_t chars = 0;
    for (size_t pos = 0; pos < word.size(); ++chars) {
        const size_t len = CharLengthAt(word, pos);
        const auto list = index.SentencesWithChar(word.substr(pos, len));
        if (chars == 0 || list.size() < rarest.size()) {
            rarest = list;
        }
        pos += len;
    }
    if (chars == 1) {
        return {rarest.begin(), rarest.end()};
    }
    std::vector<uint32_t> ids;
    for (uint32_t id : rarest) {
        if (ContainsChars(index.SentenceText(id), word)) {
            ids.push_back(id);
        }
    }
    return ids;
}

// True when no character of the word takes part in case folding (a Chinese character, not
// a letter of the full-width, Greek or Cyrillic rows): a folded key then holds the word at
// the same places as every sentence it stands for.
bool CaselessWord(std::string_view word) {
    if (word.empty()) {
        return false;
    }
    for (std::string_view ch : CharsOf(word)) {
        const auto lead = static_cast<unsigned char>(ch[0]);
        if (ch.size() != 2 || !((lead >= 0x81 && lead <= 0xA0) || lead >= 0xB0)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<uint32_t> RuleCandidates(const TPoemIndex& index, const TRule& rule) {
    if (rule.KeywordMode) {
        std::vector<uint32_t> ids = WordCandidates(index, rule.Keyword);
        switch (rule.Kind) {
        case TPlayKind::Place:
            // A check over the keyword's postings: their number bounds the work.
            std::erase_if(ids, [&](uint32_t id) {
                return !HoldsAtPlace(index.SentenceText(id), rule.Keyword, rule.Place);
            });
            break;
        case TPlayKind::TwoKeywords: {
            const std::vector<uint32_t> second = WordCandidates(index, rule.SecondKeyword);
            std::vector<uint32_t> both;
            std::set_intersection(ids.begin(), ids.end(), second.begin(), second.end(),
                                  std::back_inserter(both));
            ids.swap(both);
            break;
        }
        case TPlayKind::Plain:
            break;
        }
        return ids;
    }
    const int row = SelectThemeRow(rule.Theme);
    if (row < 0) {
        return {};
    }
    std::vector<uint32_t> all;
    for (const auto& word : ThemeTable()[static_cast<size_t>(row)].Words) {
        const std::vector<uint32_t> more = WordCandidates(index, word);
        std::vector<uint32_t> merged;
        merged.reserve(all.size() + more.size());
        std::set_union(all.begin(), all.end(), more.begin(), more.end(),
                       std::back_inserter(merged));
        all.swap(merged);
    }
    return all;
}

void TReplyPool::Rebuild(const TPoemIndex& index, const TRule& rule, const TUsedSentences& used) {
    FIndexStamp = index.Stamp();
    FKeywordMode = rule.KeywordMode;
    FKeyword = rule.KeywordMode ? rule.Keyword : std::string();
    FThemeRow = rule.KeywordMode ? -1 : SelectThemeRow(rule.Theme);
    FKind = rule.KeywordMode ? rule.Kind : TPlayKind::Plain;
    FSecondKeyword = FKind == TPlayKind::TwoKeywords ? rule.SecondKeyword : std::string();
    FPlace = FKind == TPlayKind::Place ? rule.Place : 0;
    // A said sentence that does not fit the rule is no candidate: its look-up is skipped
    // where the folded key answers that as the sentence would.
    FKeyRule = rule;
    FKeysTestable = rule.KeywordMode && CaselessWord(rule.Keyword) &&
                    (FKind != TPlayKind::TwoKeywords || CaselessWord(rule.SecondKeyword));
    FUsed = &used;
    FUsedGeneration = used.Generation();
    FApplied = 0;

    FCandidates = RuleCandidates(index, rule);
    if (!FKnown.empty()) {
        std::erase_if(FCandidates, [&](uint32_t id) {
            const auto poem = static_cast<size_t>(index.PoemOf(id));
            return poem >= FKnown.size() || FKnown[poem] == 0;
        });
    }
    const size_t n = FCandidates.size();
    FLive.assign(n, 1);
    FTree.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        FTree[i] += 1;
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n) {
            FTree[parent] += FTree[i];
        }
    }
    FLiveCount = n;
    FValid = true;
}

void TReplyPool::SetKnownPoems(std::vector<uint8_t> known) {
    if (known != FKnown) {
        FKnown = std::move(known);
        FValid = false;
    }
}

void TReplyPool::Exclude(const TPoemIndex& index, const std::string& key) {
    if (FKeysTestable && !FitsRule(key, FKeyRule)) {
        return;
    }
    for (uint32_t id : index.SentencesWithKey(key)) {
        auto at = std::lower_bound(FCandidates.begin(), FCandidates.end(), id);
        if (at == FCandidates.end() || *at != id) {
            continue;
        }
        const auto pos = static_cast<size_t>(at - FCandidates.begin());
        if (FLive[pos] == 0) {
            continue;
        }
        FLive[pos] = 0;
        --FLiveCount;
        for (size_t i = pos + 1; i < FTree.size(); i += i & (~i + 1)) {
            --FTree[i];
        }
    }
}

void TReplyPool::Prepare(const TPoemIndex& index, const TRule& rule, const TUsedSentences& used) {
    const bool sameRule =
        rule.KeywordMode == FKeywordMode &&
        (rule.KeywordMode
             ? rule.Keyword == FKeyword && rule.Kind == FKind &&
                   (FKind != TPlayKind::TwoKeywords || rule.SecondKeyword == FSecondKeyword) &&
                   (FKind != TPlayKind::Place || rule.Place == FPlace)
             : SelectThemeRow(rule.Theme) == FThemeRow);
    if (!FValid || index.Stamp() != FIndexStamp || !sameRule || &used != FUsed ||
        used.Generation() != FUsedGeneration || used.AddedKeys().size() < FApplied) {
        Rebuild(index, rule, used);
    }
    const auto& keys = used.AddedKeys();
    for (; FApplied < keys.size(); ++FApplied) {
        Exclude(index, keys[FApplied]);
    }
}

size_t TReplyPool::FindLive(size_t k) const {
    // Position of the live candidate with k live ones before it.
    const size_t n = FTree.size() - 1;
    size_t pos = 0;
    for (size_t step = std::bit_floor(n); step > 0; step >>= 1) {
        if (pos + step <= n && FTree[pos + step] <= k) {
            pos += step;
            k -= FTree[pos];
        }
    }
    return pos;
}

std::optional<uint32_t> TReplyPool::Pick(const TPoemIndex& index, const TRule& rule,
                                         const TUsedSentences& used, const TRandomIndex& random) {
    Prepare(index, rule, used);
    if (FLiveCount == 0) {
        return std::nullopt;
    }
    const size_t k = random(FLiveCount) % FLiveCount;
    return FCandidates[FindLive(k)];
}
