// The sentence tests and answer validation as methods of the window.
#include "app/uMain.h"
#include "game/answer_check.h"
#include "game/sentence_tests.h"
#include "game/window_helpers.h"

bool TfrmMain::ContainsKeyword(const std::string& Sentence) const {
    return ::ContainsKeyword(Sentence, FKeyword);
}

bool TfrmMain::MatchesTheme(const std::string& Sentence) const {
    return ::MatchesTheme(Sentence, FTheme);
}

bool TfrmMain::IsSentenceUsed(const std::string& Sentence) const {
    return FUsedSentences && FUsedSentences->Contains(Sentence);
}

void TfrmMain::MarkSentenceUsed(const std::string& Sentence) {
    EnsureUsedSentences(*this).Add(Sentence);
}

bool TfrmMain::CheckAnswer(const std::string& Sentence) {
    const TAnswerVerdict verdict = CheckAnswerRules(
        Sentence, CurrentRule(*this), FUsedSentences.get(), FPoems, FPoemCount, &FPoemIndex);
    if (verdict == TAnswerVerdict::Accepted) {
        return true;
    }
    SetCaption(FMessageLabel, VerdictMessage(verdict, FKeyword));
    return false;
}
