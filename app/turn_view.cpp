// What a turn did, on the screen: the history lines, the score, round and message lines,
// the poem panel, and the end of the game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/class_round_view.h"
#include "app/keyword_marks.h"
#include "app/screen_text.h"
#include "app/uMain.h"
#include "game/fitting_chars.h"
#include "game/game_texts.h"
#include "store/text_cp936.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <string_view>

// The rule tests of the game in play: its rule, not the setup's choice, which a dialog may
// already have changed for the next game.
bool TfrmMain::ContainsKeyword(const std::string& Sentence) const {
    return ::ContainsKeyword(Sentence, FGame.Rule().Keyword);
}

bool TfrmMain::MatchesTheme(const std::string& Sentence) const {
    return ::MatchesTheme(Sentence, FGame.Rule().Theme);
}

bool TfrmMain::IsSentenceUsed(const std::string& Sentence) const {
    return FGame.Used().Contains(Sentence);
}

void TfrmMain::MarkSentenceUsed(const std::string& Sentence) {
    FGame.MarkUsed(Sentence);
}

bool TfrmMain::CheckAnswer(const std::string& Sentence) {
    const TAnswerVerdict verdict = FGame.Check(Sentence);
    if (verdict == TAnswerVerdict::Accepted) {
        return true;
    }
    SetCaption(FMessageLabel, VerdictMessage(verdict, FGame.Rule()));
    return false;
}

void TfrmMain::SubmitAnswer() {
    if (FClassRound && FInputEdit != nullptr) {
        // A refused line stays in the box to be mended.
        if (FClassRound->Submit(QStringToAnsi(FInputEdit->text()))) {
            FInputEdit->clear();
        }
        return;
    }
    if (!FGame.Playing() || FInputEdit == nullptr) {
        return;
    }
    const QString typed = FInputEdit->text();
    FInputEdit->clear();
    const QByteArray utf8 = typed.toUtf8();
    const TTurnResult result = FGame.Submit(
        QStringToAnsi(typed), std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
    if (!result.Accepted()) {
        std::string message = VerdictMessage(result.Verdict, FGame.Rule());
        if (result.Offer) {
            message += OfferText(*result.Offer);
            // Enter submits the offered line as an ordinary answer; typing replaces it.
            FInputEdit->setText(AnsiToQString(*result.Offer));
            FInputEdit->selectAll();
        }
        SetCaption(FMessageLabel, message);
        return;
    }
    ShowTurnResult(result);
}

void TfrmMain::InputEditKeyDown(QObject* /*Sender*/, quint16& Key,
                                Qt::KeyboardModifiers /*Shift*/) {
    if (Key == 13) {
        Key = 0;
        SubmitAnswer();
    }
}

bool TfrmMain::PickComputerSentence(std::string& ReplySentence, std::string& ReplyTitle,
                                    std::string& ReplyAuthor) {
    const std::optional<TSaidSentence> reply = FGame.PickComputerSentence();
    ReplySentence = reply ? reply->Sentence : std::string();
    ReplyTitle = reply ? reply->Title : std::string();
    ReplyAuthor = reply ? reply->Author : std::string();
    return reply.has_value();
}

void TfrmMain::AddHistoryEntry(const std::string& Speaker, const std::string& Sentence,
                               const std::string& Reference) {
    if (FHistoryMemo == nullptr) {
        return;
    }
    bool first = true;
    for (const std::string& line : HistoryLines(Speaker, Sentence, Reference)) {
        FHistoryMemo->appendPlainText(AnsiToQString(line));
        if (first && FGame.Options().HighlightKeyword) {
            // The characters that made the sentence fit, on its speaker line.
            const auto offset = static_cast<int>(AnsiToWide(Speaker + ": ").size());
            MarkLastHistoryLine(FHistoryMemo,
                                FittingRanges(Sentence, FittingChars(Sentence, MarkRule()), offset),
                                [this] { return FGame.Options().HighlightKeyword; });
        }
        first = false;
    }
    QScrollBar* bar = FHistoryMemo->verticalScrollBar();
    bar->setValue(bar->maximum());
}

std::string TfrmMain::ScoreLine() const {
    if (!FGame.Teams().empty()) {
        return TeamScoresText(FGame.Teams(), FGame.Players());
    }
    if (FGame.SeveralPlayers()) {
        return PlayerScoresText(FGame.Players());
    }
    return FGame.VersusComputer() ? VersusScoreText(FGame.UserScore(), FGame.ComputerScore())
                                  : SingleScoreText(FGame.UserScore());
}

std::string TfrmMain::RoundLine(int32_t shown, int32_t said) const {
    const TRule& rule = FGame.Rule();
    if (rule.KeywordMode && rule.Kind == TPlayKind::Place) {
        return PlaceRoundText(shown, PlaceAfter(said));
    }
    return RoundText(shown);
}

TRule TfrmMain::MarkRule() const {
    TRule rule = FGame.Rule();
    if (FMarkPlace > 0) {
        rule.Place = FMarkPlace;
    }
    return rule;
}

void TfrmMain::ShowTurnResult(const TTurnResult& result) {
    const bool several = FGame.SeveralPlayers();
    const auto& players = FGame.Players();
    int32_t round = FGame.Round() - static_cast<int32_t>(result.Replies.size());
    std::string before;
    if (result.Accepted()) {
        const TSaidSentence& said = result.Said;
        FMarkPlace = said.Place;
        AddHistoryEntry(players[said.Player].Name, said.Sentence, said.Reference);
        SetCaption(FScoreLabel, several ? ScoreLine() : SingleScoreText(FGame.UserScore()));
        SetCaption(FRoundLabel, RoundLine(round, round));
        SetCaption(FMessageLabel, result.GivenAway ? GivenAwayText() : AcceptedText());
        ShowPoem(std::string(FGame.PoemOf(said).Content), said.Title, said.Author, said.Dynasty);
        // A reading is marked where the poem has its sentence.
        MarkShownSentence(said.ReadingOf.empty() ? said.Sentence : said.ReadingOf);
        before = result.GivenAway ? GivenAwayPrefix() : std::string();
    }
    for (const TDropOut& drop : result.DropOuts) {
        if (!drop.GameOver && several) {
            before += DropOutText(players[drop.Player].Name, drop.Reason);
        }
    }
    for (const TSaidSentence& reply : result.Replies) {
        ++round;
        FMarkPlace = reply.Place;
        AddHistoryEntry(players[reply.Player].Name, reply.Sentence,
                        ComputerReference(reply.Title, reply.Author));
        SetCaption(FScoreLabel, ScoreLine());
        SetCaption(FRoundLabel, RoundLine(round, round));
        SetCaption(FMessageLabel, before + ComputerRepliedText());
    }
    if (result.GameOver()) {
        ShowGameEnd(result, before);
    } else {
        if (several) {
            SetCaption(FScoreLabel, ScoreLine());
            SetCaption(FPromptLabel, TurnOfText(players[FGame.Turn()].Name));
            if (result.Replies.empty() && !result.Accepted()) {
                SetCaption(FMessageLabel, before);
            }
        }
        StartTurnTimer();
    }
    FocusInput();
}

void TfrmMain::ShowGameEnd(const TTurnResult& result, const std::string& before) {
    const TDropOut& drop = result.DropOuts.back();
    if (FGame.SeveralPlayers()) {
        SetCaption(FScoreLabel, ScoreLine());
        const std::string winner =
            FGame.Teams().empty() ? WinnerText(FGame.Players(), drop.Winner)
                                  : TeamWinnerText(FGame.Teams(), FGame.Players(), drop.WinnerTeam);
        EndGame(before + DropOutText(FGame.Players()[drop.Player].Name, drop.Reason) + winner);
        return;
    }
    const std::string gaveUp =
        GiveUpText(FGame.VersusComputer(), FGame.UserScore(), FGame.ComputerScore());
    switch (drop.Reason) {
    case TEndReason::ComputerOut:
        EndGame(before + ComputerOutText());
        break;
    case TEndReason::GaveUp:
        EndGame(gaveUp);
        break;
    case TEndReason::TimeUp:
        EndGame(TimeUpText() + gaveUp);
        break;
    }
}

std::string TfrmMain::GameOverText(std::string message) const {
    if (FGame.Hints().Used() > 0) {
        message += HintsUsedText(FGame.Hints().Used());
    }
    return message;
}

void TfrmMain::EndGame(const std::string& message) {
    SetCaption(FMessageLabel, GameOverText(message));
    StopTurnTimer();
    SetEnabledIfBuilt(FInputEdit, false);
    SetEnabledIfBuilt(FSubmitButton, false);
    SetEnabledIfBuilt(FHintButton, false);
    SetEnabledIfBuilt(FGiveUpButton, false);
}

// Gives the input box the focus when it can take it (enabled and shown).
void TfrmMain::FocusInput() {
    if (FInputEdit != nullptr && FInputEdit->isEnabled() && FInputEdit->isVisible()) {
        FInputEdit->setFocus();
    }
}
