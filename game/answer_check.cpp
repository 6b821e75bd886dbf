// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/answer_check.h"

#include "game/used_sentences.h"
#include "store/lookups.h"
#include "store/text_cp936.h"

TAnswerVerdict CheckAnswerRules(const std::string& sentence, const TRule& rule,
                                const TUsedSentences* used, const TPoemArray& poems, int count,
                                const TPoemIndex* index, bool withReadings, TFoundLine* found) {
    if (sentence.empty()) {
        return TAnswerVerdict::Empty;
    }
    if (rule.KeywordMode && !FitsRule(sentence, rule)) {
        switch (rule.Kind) {
        case TPlayKind::Place:
            return TAnswerVerdict::WrongPlace;
        case TPlayKind::TwoKeywords:
            return TAnswerVerdict::MissingKeywords;
        case TPlayKind::Plain:
            break;
        }
        return TAnswerVerdict::MissingKeyword;
    }
    if (!rule.KeywordMode && !MatchesTheme(sentence, rule.Theme)) {
        return TAnswerVerdict::OffTheme;
    }
    if (used != nullptr && used->Contains(sentence)) {
        return TAnswerVerdict::AlreadySaid;
    }
    const int poem = FindPoemIndex(sentence, poems, count, index);
    if (poem >= 0) {
        if (found != nullptr) {
            *found = TFoundLine{poem, sentence, false};
        }
        return TAnswerVerdict::Accepted;
    }
    // Only a line that is no sentence pays for the readings.
    const std::optional<uint32_t> id =
        withReadings ? FindReadingSentence(sentence, poems, count, index) : std::nullopt;
    if (!id) {
        return TAnswerVerdict::NotInStore;
    }
    const std::string_view main = poems.SentenceText(*id);
    if (used != nullptr && used->Contains(std::string(main))) {
        return TAnswerVerdict::AlreadySaid;
    }
    if (found != nullptr) {
        *found = TFoundLine{static_cast<int>(poems.PoemOfSentence(*id)), main, true};
    }
    return TAnswerVerdict::Accepted;
}

std::string VerdictMessage(TAnswerVerdict verdict, const std::string& keyword) {
    switch (verdict) {
    case TAnswerVerdict::Accepted:
        return {};
    case TAnswerVerdict::Empty:
        return Utf8ToAnsi("请输入诗句！");
    case TAnswerVerdict::MissingKeyword:
        return Utf8ToAnsi("诗句必须包含关键字“") + keyword + Utf8ToAnsi("”！");
    case TAnswerVerdict::OffTheme:
        return Utf8ToAnsi("诗句须与主题相关，请重试！");
    case TAnswerVerdict::AlreadySaid:
        return Utf8ToAnsi("此诗句已被说过，请换一句！");
    case TAnswerVerdict::NotInStore:
        return Utf8ToAnsi("未在数据库中找到此诗句，请重试！");
    case TAnswerVerdict::WrongPlace:
    case TAnswerVerdict::MissingKeywords:
        break;
    }
    return {};
}

std::string VerdictMessage(TAnswerVerdict verdict, const TRule& rule) {
    switch (verdict) {
    case TAnswerVerdict::WrongPlace:
        return Utf8ToAnsi("诗句的第 ") + std::to_string(rule.Place) + Utf8ToAnsi(" 个字必须是“") +
               rule.Keyword + Utf8ToAnsi("”！");
    case TAnswerVerdict::MissingKeywords:
        return Utf8ToAnsi("诗句必须同时包含“") + rule.Keyword + Utf8ToAnsi("”和“") +
               rule.SecondKeyword + Utf8ToAnsi("”！");
    default:
        return VerdictMessage(verdict, rule.Keyword);
    }
}
