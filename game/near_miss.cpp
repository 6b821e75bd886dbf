// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/near_miss.h"

#include "game/answer_check.h"
#include "game/pinyin_keys.h"
#include "game/used_sentences.h"
#include "store/sentence_key.h"
#include "store/sentence_split.h"
#include "store/text_cp936.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

namespace {

// Longer input is a pasted page, not a line or a couplet mistyped: nothing is offered.
constexpr size_t kMostTypedChars = 40;

using TChars = std::vector<std::string_view>;

bool IsBreak(std::string_view ch) {
    const auto lead = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 2) {
        return IsSentenceBreak(lead, static_cast<unsigned char>(ch[1]));
    }
    return sentence_split_detail::IsOneByteBreak(lead) || lead < 0x20;
}

std::string Join(TChars::const_iterator first, TChars::const_iterator last) {
    std::string out;
    for (; first != last; ++first) {
        out += *first;
    }
    return out;
}

// The characters of a candidate, read one by one without copying.
class TCharReader {
  public:
    explicit TCharReader(std::string_view text) : FText(text) {}
    bool AtEnd() const { return FPos >= FText.size(); }
    std::string_view Next() {
        const size_t len = CharLengthAt(FText, FPos);
        const std::string_view ch = FText.substr(FPos, len);
        FPos += len;
        return ch;
    }

  private:
    std::string_view FText;
    size_t FPos = 0;
};

size_t CharCount(std::string_view text) {
    size_t n = 0;
    for (TCharReader r(text); !r.AtEnd(); r.Next()) {
        ++n;
    }
    return n;
}

// True when the candidate (one character more than typed) leaves typed with one dropped.
bool OneLeftOut(const TChars& typed, std::string_view cand) {
    TCharReader r(cand);
    bool skipped = false;
    for (size_t i = 0; i < typed.size();) {
        const std::string_view ch = r.Next();
        if (ch == typed[i]) {
            ++i;
        } else if (skipped) {
            return false;
        } else {
            skipped = true;
        }
    }
    return true; // one character of the candidate is left, or one was skipped
}

// True when typed (one character more than the candidate) leaves it with one dropped.
bool OneAdded(const TChars& typed, std::string_view cand) {
    TCharReader r(cand);
    bool skipped = false;
    for (size_t i = 0; i < typed.size(); ++i) {
        if (r.AtEnd()) {
            return !skipped; // the last typed character is the one added
        }
        const TCharReader before = r;
        if (r.Next() == typed[i]) {
            continue;
        }
        if (skipped) {
            return false;
        }
        skipped = true;
        r = before; // the typed character is the one added: read this one again
    }
    return r.AtEnd();
}

// The edit that turns typed into cand, without copying cand (this runs per posting hit).
std::optional<TNearMissKind> EditKindOfChars(const TChars& typed, std::string_view cand) {
    const size_t n = CharCount(cand);
    if (n == typed.size()) {
        size_t differ = 0;
        std::string_view was, is;
        TCharReader r(cand);
        for (std::string_view ch : typed) {
            const std::string_view other = r.Next();
            if (ch != other && ++differ == 1) {
                was = ch;
                is = other;
            }
        }
        if (differ == 0) {
            return TNearMissKind::Clause;
        }
        if (differ == 1) {
            return SamePinyin(was, is) ? TNearMissKind::SamePinyin : TNearMissKind::OtherChar;
        }
        return std::nullopt;
    }
    if (n == typed.size() + 1 && OneLeftOut(typed, cand)) {
        return TNearMissKind::LeftOutOrAdded;
    }
    if (n + 1 == typed.size() && OneAdded(typed, cand)) {
        return TNearMissKind::LeftOutOrAdded;
    }
    return std::nullopt;
}

// Collects the candidates of all pieces, one entry per sentence text.
class TCollector {
  public:
    TCollector(const TPoemArray& poems, const TPoemIndex& index, const TRule& rule,
               const TUsedSentences* used)
        : FPoems(poems), FIndex(index), FRule(rule), FUsed(used) {}

    void Search(const TChars& piece);
    std::vector<TNearMiss> Result();

  private:
    void Consider(const TChars& piece, uint32_t id);

    const TPoemArray& FPoems;
    const TPoemIndex& FIndex;
    const TRule& FRule;
    const TUsedSentences* FUsed;
    std::unordered_map<std::string_view, TNearMiss> FFound;
    std::unordered_set<std::string_view> FRefused; // texts that break the rule or were said
};

void TCollector::Search(const TChars& piece) {
    if (piece.size() < 2) {
        return; // one character is one edit from every one-character text: no clue
    }
    // The distinct characters, rarest first.
    std::vector<std::pair<TPostingList, std::string_view>> lists;
    for (std::string_view ch : piece) {
        if (std::none_of(lists.begin(), lists.end(),
                         [&](const auto& l) { return l.second == ch; })) {
            lists.emplace_back(FIndex.SentencesWithChar(ch), ch);
        }
    }
    std::sort(lists.begin(), lists.end(),
              [](const auto& a, const auto& b) { return a.first.size() < b.first.size(); });
    // One edit loses at most one distinct character: of the m rarest, a near sentence holds
    // m - 1 (and with a single distinct character, that one, since two or more are typed).
    const size_t m = std::min<size_t>(lists.size(), 3);
    const size_t need = std::max<size_t>(1, m - 1);

    std::array<TPostingList::const_iterator, 3> at{};
    std::array<TPostingList::const_iterator, 3> end{};
    for (size_t i = 0; i < m; ++i) {
        at[i] = lists[i].first.begin();
        end[i] = lists[i].first.end();
    }
    for (;;) {
        size_t live = 0;
        uint32_t low = UINT32_MAX;
        for (size_t i = 0; i < m; ++i) {
            if (!(at[i] == end[i])) {
                ++live;
                low = std::min(low, *at[i]);
            }
        }
        if (live < need) {
            return;
        }
        size_t holding = 0;
        for (size_t i = 0; i < m; ++i) {
            if (!(at[i] == end[i]) && *at[i] == low) {
                ++holding;
                ++at[i];
            }
        }
        if (holding >= need) {
            Consider(piece, low);
        }
    }
}

void TCollector::Consider(const TChars& piece, uint32_t id) {
    const std::string_view text = FIndex.SentenceText(id);
    const std::optional<TNearMissKind> kind = EditKindOfChars(piece, text);
    if (!kind) {
        return;
    }
    if (FRefused.contains(text)) {
        return;
    }
    const int32_t fame = FPoems[static_cast<size_t>(FIndex.PoemOf(id))].Fame;
    auto found = FFound.find(text);
    if (found != FFound.end()) {
        TNearMiss& known = found->second;
        known.Kind = std::min(known.Kind, *kind);
        known.Fame = std::max(known.Fame, fame);
        known.FirstId = std::min(known.FirstId, id);
        return;
    }
    const std::string sentence(text);
    if (!FitsRule(sentence, FRule) || (FUsed != nullptr && FUsed->Contains(sentence))) {
        FRefused.insert(text);
        return;
    }
    FFound.emplace(text, TNearMiss{sentence, *kind, fame, id});
}

std::vector<TNearMiss> TCollector::Result() {
    std::vector<TNearMiss> out;
    out.reserve(FFound.size());
    for (auto& [text, miss] : FFound) {
        out.push_back(std::move(miss));
    }
    std::sort(out.begin(), out.end(), BetterNearMiss);
    return out;
}

} // namespace

bool BetterNearMiss(const TNearMiss& a, const TNearMiss& b) {
    if (a.Kind != b.Kind) {
        return a.Kind < b.Kind;
    }
    if (a.Fame != b.Fame) {
        return a.Fame > b.Fame;
    }
    return a.FirstId < b.FirstId;
}

std::vector<std::string> NearMissPieces(std::string_view text) {
    const TChars chars = CharsOf(text);
    std::vector<std::string> pieces;
    auto first = chars.begin();
    for (auto it = chars.begin();; ++it) {
        if (it == chars.end() || IsBreak(*it)) {
            const auto n = it - first;
            if (n > 0) {
                pieces.push_back(Join(first, it));
                if (n == 10 || n == 14) {
                    pieces.push_back(Join(first, first + n / 2));
                    pieces.push_back(Join(first + n / 2, it));
                }
            }
            if (it == chars.end()) {
                break;
            }
            first = it + 1;
        }
    }
    return pieces;
}

std::vector<TNearMiss> FindNearMisses(const TPoemArray& poems, const TPoemIndex& index,
                                      const TRule& rule, const TUsedSentences* used,
                                      std::string_view text) {
    const TChars chars = CharsOf(text);
    if (chars.size() > kMostTypedChars) {
        return {};
    }
    TCollector collector(poems, index, rule, used);
    std::vector<std::string> pieces = NearMissPieces(text);
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
    for (const std::string& piece : pieces) {
        collector.Search(CharsOf(piece));
    }
    return collector.Result();
}

std::optional<TNearMiss> BestNearMiss(const TPoemArray& poems, const TPoemIndex& index,
                                      const TRule& rule, const TUsedSentences* used,
                                      const std::vector<std::string>& forms) {
    std::optional<TNearMiss> best;
    for (size_t i = 0; i < forms.size(); ++i) {
        if (std::find(forms.begin(), forms.begin() + static_cast<std::ptrdiff_t>(i), forms[i]) !=
            forms.begin() + static_cast<std::ptrdiff_t>(i)) {
            continue;
        }
        std::vector<TNearMiss> found = FindNearMisses(poems, index, rule, used, forms[i]);
        if (!found.empty() && (!best || BetterNearMiss(found.front(), *best))) {
            best = std::move(found.front());
        }
    }
    return best;
}

std::optional<TNearMissKind> EditKind(std::string_view typed, std::string_view candidate) {
    return EditKindOfChars(CharsOf(typed), candidate);
}
