// The sentence tests as methods of the window.
#include "app/uMain.h"

bool TfrmMain::ContainsKeyword(const std::string& Sentence) const {
    return !FKeyword.empty() && Sentence.find(FKeyword) != std::string::npos;
}

bool TfrmMain::MatchesTheme(const std::string& /*Sentence*/) const { return false; }

bool TfrmMain::IsSentenceUsed(const std::string& Sentence) const {
    return FUsedSentences && FUsedSentences->Contains(Sentence);
}

void TfrmMain::MarkSentenceUsed(const std::string& Sentence) {
    if (FUsedSentences) {
        FUsedSentences->Add(Sentence);
    }
}
