// The window's named calls into the game in play: rule tests, the used set, the answer check
// and the computer's reply. The session decides; the window only shows a refusal.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/game_presenter.h"
#include "app/screen_text.h"
#include "app/uMain.h"

bool TfrmMain::ContainsKeyword(const std::string& Sentence) const {
    return FSession.ContainsKeyword(Sentence);
}

bool TfrmMain::MatchesTheme(const std::string& Sentence) const {
    return FSession.MatchesTheme(Sentence);
}

bool TfrmMain::IsSentenceUsed(const std::string& Sentence) const {
    return FSession.IsSaid(Sentence);
}

void TfrmMain::MarkSentenceUsed(const std::string& Sentence) {
    FSession.CountSaid(Sentence);
}

bool TfrmMain::CheckAnswer(const std::string& Sentence) {
    const TAnswerVerdict verdict = FSession.Check(Sentence);
    if (verdict == TAnswerVerdict::Accepted) {
        return true;
    }
    SetCaption(FMessageLabel, RefusalText(verdict, FSession.Game().Rule(), std::nullopt));
    return false;
}

bool TfrmMain::PickComputerSentence(std::string& ReplySentence, std::string& ReplyTitle,
                                    std::string& ReplyAuthor) {
    const std::optional<TSaidSentence> reply = FSession.PickComputerSentence();
    ReplySentence = reply ? reply->Sentence : std::string();
    ReplyTitle = reply ? reply->Title : std::string();
    ReplyAuthor = reply ? reply->Author : std::string();
    return reply.has_value();
}
