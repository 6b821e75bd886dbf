// What a turn did, on the screen: the history lines, the score, round and message lines,
// the poem panel, and the end of the game.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/class_round_view.h"
#include "app/game_presenter.h"
#include "app/keyword_marks.h"
#include "app/screen_text.h"
#include "app/uMain.h"
#include "game/fitting_chars.h"
#include "game/game_texts.h"
#include "store/text_cp936.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <string_view>

void TfrmMain::SubmitAnswer() {
    if (FClassRound && FInputEdit != nullptr) {
        // A refused line stays in the box to be mended.
        if (FClassRound->Submit(QStringToAnsi(FInputEdit->text()))) {
            FInputEdit->clear();
        }
        return;
    }
    if (!FSession.Game().Playing() || FInputEdit == nullptr) {
        return;
    }
    const QString typed = FInputEdit->text();
    FInputEdit->clear();
    const QByteArray utf8 = typed.toUtf8();
    const TTurnResult result = FSession.Submit(
        QStringToAnsi(typed), std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
    if (!result.Accepted()) {
        if (result.Offer) {
            // Enter submits the offered line as an ordinary answer; typing replaces it.
            FInputEdit->setText(AnsiToQString(*result.Offer));
            FInputEdit->selectAll();
        }
        SetCaption(FMessageLabel,
                   RefusalText(result.Verdict, FSession.Game().Rule(), result.Offer));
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

void TfrmMain::AddHistoryEntry(const std::string& Speaker, const std::string& Sentence,
                               const std::string& Reference) {
    if (FHistoryMemo == nullptr) {
        return;
    }
    bool first = true;
    for (const std::string& line : HistoryLines(Speaker, Sentence, Reference)) {
        FHistoryMemo->appendPlainText(AnsiToQString(line));
        if (first && FSession.Game().Options().HighlightKeyword) {
            // The characters that made the sentence fit, on its speaker line.
            const auto offset = static_cast<int>(AnsiToWide(Speaker + ": ").size());
            MarkLastHistoryLine(FHistoryMemo,
                                FittingRanges(Sentence, FittingChars(Sentence, MarkRule()), offset),
                                [this] { return FSession.Game().Options().HighlightKeyword; });
        }
        first = false;
    }
    QScrollBar* bar = FHistoryMemo->verticalScrollBar();
    bar->setValue(bar->maximum());
}

TRule TfrmMain::MarkRule() const {
    TRule rule = FSession.Game().Rule();
    if (FMarkPlace > 0) {
        rule.Place = FMarkPlace;
    }
    return rule;
}

void TfrmMain::ShowTurnResult(const TTurnResult& result) {
    const TFeihualingGame& game = FSession.Game();
    const bool several = game.SeveralPlayers();
    const auto& players = game.Players();
    std::string before;
    if (result.Accepted()) {
        const TSaidSentence& said = result.Said;
        FMarkPlace = said.Place;
        AddHistoryEntry(PlayerName(players[said.Player]), said.Sentence, said.Reference);
        SetCaption(FScoreLabel, AcceptedScoreText(game, said));
        SetCaption(FRoundLabel, RoundLineText(game.Rule(), said.Round, said.NextPlace));
        SetCaption(FMessageLabel, result.GivenAway ? GivenAwayText() : AcceptedText());
        ShowPoem(std::string(game.PoemOf(said).Content), said.Title, said.Author, said.Dynasty);
        // A reading is marked where the poem has its sentence.
        MarkShownSentence(said.ReadingOf.empty() ? said.Sentence : said.ReadingOf);
        before = result.GivenAway ? GivenAwayPrefix() : std::string();
    }
    for (const TDropOut& drop : result.DropOuts) {
        if (!drop.GameOver && several) {
            before += DropOutText(PlayerName(players[drop.Player]), drop.Reason);
        }
    }
    for (const TSaidSentence& reply : result.Replies) {
        FMarkPlace = reply.Place;
        AddHistoryEntry(PlayerName(players[reply.Player]), reply.Sentence,
                        ComputerReference(reply.Title, reply.Author));
        SetCaption(FScoreLabel, ScoreText(game, reply.Scores));
        SetCaption(FRoundLabel, RoundLineText(game.Rule(), reply.Round, reply.NextPlace));
        SetCaption(FMessageLabel, before + ComputerRepliedText());
    }
    if (result.GameOver()) {
        if (several) {
            SetCaption(FScoreLabel, ScoreText(game));
        }
        EndGame(GameEndText(game, result.DropOuts.back(), before));
    } else {
        if (several) {
            SetCaption(FScoreLabel, ScoreText(game));
            SetCaption(FPromptLabel, TurnOfText(PlayerName(players[game.Turn()])));
            if (result.Replies.empty() && !result.Accepted()) {
                SetCaption(FMessageLabel, before);
            }
        }
        StartTurnTimer();
    }
    FocusInput();
}

void TfrmMain::EndGame(const std::string& message) {
    SetCaption(FMessageLabel, message);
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
