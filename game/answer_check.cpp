// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/answer_check.h"

#include "game/used_sentences.h"
#include "store/lookups.h"
#include "store/text_cp936.h"

TAnswerVerdict CheckAnswerRules(const std::string& sentence, const TRule& rule,
                                const TUsedSentences* used, const TPoemArray& poems, int count,
                                const TPoemIndex* index, int* foundPoem) {
    if (sentence.empty()) {
        return TAnswerVerdict::Empty;
    }
    if (rule.KeywordMode && !ContainsKeyword(sentence, rule.Keyword)) {
        return TAnswerVerdict::MissingKeyword;
    }
    if (!rule.KeywordMode && !MatchesTheme(sentence, rule.Theme)) {
        return TAnswerVerdict::OffTheme;
    }
    if (used != nullptr && used->Contains(sentence)) {
        return TAnswerVerdict::AlreadySaid;
    }
    const int poem = FindPoemIndex(sentence, poems, count, index);
    if (poem < 0) {
        return TAnswerVerdict::NotInStore;
    }
    if (foundPoem != nullptr) {
        *foundPoem = poem;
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
    }
    return {};
}
