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

bool TfrmMain::ContainsKeyword(const std::string& Sentence) const {
    return ::ContainsKeyword(Sentence, FKeyword);
}

bool TfrmMain::MatchesTheme(const std::string& Sentence) const {
    return ::MatchesTheme(Sentence, FTheme);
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
    SetCaption(FMessageLabel, VerdictMessage(verdict, FGame.Rule().Keyword));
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
        std::string message = VerdictMessage(result.Verdict, FGame.Rule().Keyword);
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
            MarkLastHistoryLine(
                FHistoryMemo, FittingRanges(Sentence, FittingChars(Sentence, FGame.Rule()), offset),
                [this] { return FGame.Options().HighlightKeyword; });
        }
        first = false;
    }
    QScrollBar* bar = FHistoryMemo->verticalScrollBar();
    bar->setValue(bar->maximum());
}

namespace {

std::string ScoreLine(const TFeihualingGame& game) {
    if (game.SeveralPlayers()) {
        return PlayerScoresText(game.Players());
    }
    return game.VersusComputer() ? VersusScoreText(game.UserScore(), game.ComputerScore())
                                 : SingleScoreText(game.UserScore());
}

} // namespace

void TfrmMain::ShowTurnResult(const TTurnResult& result) {
    const bool several = FGame.SeveralPlayers();
    const auto& players = FGame.Players();
    int32_t round = FGame.Round() - static_cast<int32_t>(result.Replies.size());
    std::string before;
    if (result.Accepted()) {
        const TSaidSentence& said = result.Said;
        AddHistoryEntry(players[said.Player].Name, said.Sentence, said.Reference);
        SetCaption(FScoreLabel,
                   several ? PlayerScoresText(players) : SingleScoreText(FGame.UserScore()));
        SetCaption(FRoundLabel, RoundText(round));
        SetCaption(FMessageLabel, result.GivenAway ? GivenAwayText() : AcceptedText());
        ShowPoem(said.Content, said.Title, said.Author, said.Dynasty);
        MarkShownSentence(said.Sentence);
        before = result.GivenAway ? GivenAwayPrefix() : std::string();
    }
    for (const TDropOut& drop : result.DropOuts) {
        if (!drop.GameOver && several) {
            before += DropOutText(players[drop.Player].Name, drop.Reason);
        }
    }
    for (const TSaidSentence& reply : result.Replies) {
        ++round;
        AddHistoryEntry(players[reply.Player].Name, reply.Sentence,
                        ComputerReference(reply.Title, reply.Author));
        SetCaption(FScoreLabel, ScoreLine(FGame));
        SetCaption(FRoundLabel, RoundText(round));
        SetCaption(FMessageLabel, before + ComputerRepliedText());
    }
    if (result.GameOver()) {
        ShowGameEnd(result, before);
    } else {
        if (several) {
            SetCaption(FScoreLabel, PlayerScoresText(players));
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
        SetCaption(FScoreLabel, PlayerScoresText(FGame.Players()));
        EndGame(before + DropOutText(FGame.Players()[drop.Player].Name, drop.Reason) +
                WinnerText(FGame.Players(), drop.Winner));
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
