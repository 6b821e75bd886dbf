// Starting, restarting and giving up games, the hint, and switching the poem source.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/class_round_view.h"
#include "app/screen_text.h"
#include "app/uMain.h"
#include "app/widgets/colors.h"
#include "game/game_texts.h"

#include <QPlainTextEdit>

void TfrmMain::StartGame() {
    if (FClassRound) {
        // In a class round the room's rule holds: start again from what the room has said.
        FClassRound->Resync();
        return;
    }
    FGame.Start(MakeRule(FKeywordMode, FKeyword, FTheme, FOptions.PlayKind), FVersusComputer,
                FOptions, GivenPlayerNames(FOptions), GivenPlayerTeams(FOptions));
    FMarkPlace = 0;
    if (FHistoryMemo != nullptr) {
        FHistoryMemo->clear();
    }
    if (FInputEdit != nullptr) {
        FInputEdit->clear();
        FInputEdit->setEnabled(true);
        FocusInput();
    }
    SetEnabledIfBuilt(FSubmitButton, true);
    SetEnabledIfBuilt(FHintButton, true);
    SetEnabledIfBuilt(FGiveUpButton, true);

    SetCaption(FRuleLabel, PlayRuleText(FGame.Rule()));
    if (FRuleLabel != nullptr) {
        SetControlColor(FRuleLabel, TColorToQColor(15259072));
    }
    SetCaption(FModeLabel, ModeText(FVersusComputer));
    if (FGame.SeveralPlayers()) {
        const std::string& first = FGame.Players()[static_cast<size_t>(FGame.Turn())].Name;
        SetCaption(FScoreLabel, ScoreLine());
        SetCaption(FPromptLabel, TurnOfText(first));
        SetCaption(FMessageLabel, PlayersStartText(first));
    } else {
        SetCaption(FScoreLabel, FVersusComputer ? VersusScoreText(0, 0) : SingleScoreText(0));
        SetCaption(FPromptLabel, PromptText(FVersusComputer));
        SetCaption(FMessageLabel, StartMessageText(FVersusComputer));
    }
    SetCaption(FRoundLabel, RoundLine(1, 0));
    StartTurnTimer();
}

void TfrmMain::GiveUp() {
    if (!FGame.Playing() || FClassRound) {
        return;
    }
    ShowTurnResult(FGame.GiveUp());
}

void TfrmMain::ShowHint() {
    const std::optional<std::string> hint = FGame.Hint();
    if (!hint) {
        return;
    }
    SetCaption(FMessageLabel, *hint);
    FocusInput();
}

void TfrmMain::RestartGame() {
    if (!ChooseMode()) {
        return;
    }
    if (FKeywordMode && !KeywordSuitsPlay(FKeyword, FOptions.PlayKind)) {
        AskKeyword();
    } else if (!FKeywordMode && FTheme.empty()) {
        AskTheme();
    }
    if ((FKeywordMode && KeywordSuitsPlay(FKeyword, FOptions.PlayKind)) ||
        (!FKeywordMode && !FTheme.empty())) {
        StartGame();
    }
}

void TfrmMain::SwitchSource() {
    if (!ChooseSource()) {
        return;
    }
    LoadPoems();
    // A keyword kept from another 玩法 (one character where 双字 wants two) is asked again.
    if (FKeywordMode && !FKeyword.empty() && !KeywordSuitsPlay(FKeyword, FOptions.PlayKind)) {
        AskKeyword();
        return;
    }
    StartGame();
}
