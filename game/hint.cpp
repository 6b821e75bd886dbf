// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/hint.h"

#include "game/fitting_chars.h"
#include "game/reply_pool.h"
#include "game/used_sentences.h"
#include "store/sentence_key.h"
#include "store/text_cp936.h"

#include <algorithm>

// Helps the player in three steps: the source of a sentence, the sentence masked, then the whole
// of it. THint::Next picks the most famous candidate not yet said and keeps it with its title and
// author, so that later steps speak of the same sentence until it is said or the turn ends. The
// masks keep the first character and those that fit the rule. Keys of sentences shown whole
// outlive EndTurn and go only with Reset, so GivenAway answers for the game so far.
std::optional<uint32_t> BestKnownSentence(const TPoemStore& store, const TRule& rule,
                                          const TUsedSentences& used) {
    const TPoemIndex& index = store.Index();
    const TPoemArray& poems = store.Poems();
    std::optional<uint32_t> best;
    int32_t bestFame = 0;
    for (uint32_t id : RuleCandidates(index, rule)) {
        const auto poem = static_cast<size_t>(index.PoemOf(id));
        // Without fame data every poem counts as 0, and the first unsaid candidate wins.
        const int32_t fame = store.HasFame() && poem < poems.size() ? poems[poem].Fame : 0;
        // The cheap comparison comes first and saves the lookup. Only a greater fame replaces the
        // best, so ties keep the earlier candidate: of unsaid ones with 3, 7, 7 the second is
        // returned.
        if ((best && fame <= bestFame) || used.Contains(std::string(index.SentenceText(id)))) {
            continue;
        }
        best = id;
        bestFame = fame;
    }
    return best;
}

std::string MatchedWord(std::string_view sentence, const TRule& rule) {
    if (rule.KeywordMode) {
        return ContainsChars(sentence, rule.Keyword) ? rule.Keyword : std::string();
    }
    const int row = SelectThemeRow(rule.Theme);
    if (row < 0) {
        // An unknown theme gives no word, and the mask then shows just the first character.
        return {};
    }
    for (const std::string& word : ThemeTable()[static_cast<size_t>(row)].Words) {
        if (ContainsChars(sentence, word)) {
            return word;
        }
    }
    return {};
}

std::string MaskSentence(std::string_view sentence, std::string_view keep) {
    static const std::string kHidden = Utf8ToAnsi("□");
    std::vector<bool> kept;
    std::vector<size_t> starts;
    for (size_t pos = 0; pos < sentence.size(); pos += CharLengthAt(sentence, pos)) {
        starts.push_back(pos);
        // True only for the first character, as its offset has just been pushed.
        kept.push_back(starts.size() == 1);
    }
    for (size_t i = 0; i < starts.size() && !keep.empty(); ++i) {
        // Compared at character starts only, so the second byte of one character and the first of
        // the next cannot pass for a match. Every occurrence is kept, not just the first.
        if (sentence.substr(starts[i]).starts_with(keep)) {
            // Marks each character that begins inside the match: a four-byte word at offset 4
            // keeps the two-byte characters at 4 and 6.
            for (size_t j = i; j < starts.size() && starts[j] < starts[i] + keep.size(); ++j) {
                kept[j] = true;
            }
        }
    }
    std::string out;
    for (size_t i = 0; i < starts.size(); ++i) {
        if (kept[i]) {
            const size_t end = i + 1 < starts.size() ? starts[i + 1] : sentence.size();
            out.append(sentence.substr(starts[i], end - starts[i]));
        } else {
            out += kHidden;
        }
    }
    return out;
}

std::string MaskSentenceKeeping(std::string_view sentence, const std::vector<TCharSpan>& keep) {
    static const std::string kHidden = Utf8ToAnsi("□");
    std::string out;
    bool first = true;
    for (size_t pos = 0; pos < sentence.size();) {
        const size_t len = CharLengthAt(sentence, pos);
        // A span covers its Start but not Start + Length. The first character is kept even when no
        // span holds it.
        const bool kept = first || std::any_of(keep.begin(), keep.end(), [&](const TCharSpan& s) {
                              return pos >= s.Start && pos < s.Start + s.Length;
                          });
        out += kept ? std::string(sentence.substr(pos, len)) : kHidden;
        first = false;
        pos += len;
    }
    return out;
}

THintStep THint::Next(const TPoemStore& store, const TRule& rule, const TUsedSentences& used) {
    // A sentence said since the last step (by the computer) is no help any more.
    if (FStep == 0 || used.Contains(FSentence)) {
        const auto id = BestKnownSentence(store, rule, used);
        if (!id) {
            // Nothing is counted as used here, and the next call searches again.
            FStep = 0;
            return THintStep{};
        }
        const TStoredPoem poem = store.PoemOfSentence(*id);
        FSentence = store.Index().SentenceText(*id);
        FTitle = poem.Title;
        FAuthor = poem.Author;
        // A replaced sentence starts over at its source, even if the old one had already been
        // masked.
        FStep = 0;
    }
    // Steps are counted, not sentences: all three add 3 to FUsed. Further calls repeat the whole
    // sentence without counting.
    if (FStep < 3) {
        ++FStep;
        ++FUsed;
    }
    switch (FStep) {
    case 1:
        return THintStep{THintKind::Source, FTitle, FAuthor, {}};
    case 2:
        // In these kinds the places matter, so the spans decide; searching for the keyword would
        // mark it wherever it occurs.
        if (rule.KeywordMode && rule.Kind != TPlayKind::Plain) {
            return THintStep{THintKind::Mask, FTitle, FAuthor,
                             MaskSentenceKeeping(FSentence, FittingChars(FSentence, rule))};
        }
        return THintStep{THintKind::Mask, FTitle, FAuthor,
                         MaskSentence(FSentence, MatchedWord(FSentence, rule))};
    default:
        const std::string key = SentenceKey(FSentence);
        // Asking again after the last step comes here once more, so the key is added only if it is
        // new.
        if (std::find(FGivenAwayKeys.begin(), FGivenAwayKeys.end(), key) == FGivenAwayKeys.end()) {
            FGivenAwayKeys.push_back(key);
        }
        return THintStep{THintKind::Whole, FTitle, FAuthor, FSentence};
    }
}

void THint::EndTurn() {
    FStep = 0;
    FSentence.clear();
    FTitle.clear();
    FAuthor.clear();
}

void THint::Reset() {
    EndTurn();
    FUsed = 0;
    FGivenAwayKeys.clear();
}

bool THint::GivenAway(std::string_view sentence) const {
    // Made by the same SentenceKey as the stored keys, so the two sides can be compared.
    const std::string key = SentenceKey(sentence);
    return std::find(FGivenAwayKeys.begin(), FGivenAwayKeys.end(), key) != FGivenAwayKeys.end();
}
