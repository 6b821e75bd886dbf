// Starting, restarting and giving up games, the hint, and switching the poem source: the
// session decides, the screen shows.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/class_round_view.h"
#include "app/game_presenter.h"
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
    FSession.Start();
    const TFeihualingGame& game = FSession.Game();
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

    SetCaption(FRuleLabel, PlayRuleText(game.Rule()));
    if (FRuleLabel != nullptr) {
        SetControlColor(FRuleLabel, TColorToQColor(15259072));
    }
    SetCaption(FModeLabel, ModeText(game.VersusComputer()));
    const TStartTexts texts = StartTexts(game);
    SetCaption(FScoreLabel, texts.Score);
    SetCaption(FPromptLabel, texts.Prompt);
    SetCaption(FMessageLabel, texts.Message);
    SetCaption(FRoundLabel, RoundLineText(game.Rule(), 1, game.Rule().Place));
    StartTurnTimer();
}

void TfrmMain::GiveUp() {
    if (!FSession.Game().Playing() || FClassRound) {
        return;
    }
    ShowTurnResult(FSession.GiveUp());
}

void TfrmMain::ShowHint() {
    const std::optional<THintStep> hint = FSession.Hint();
    if (!hint) {
        return;
    }
    SetCaption(FMessageLabel, HintText(*hint));
    FocusInput();
}

void TfrmMain::RestartGame() {
    if (!ChooseMode()) {
        return;
    }
    switch (FSession.RestartQuestion()) {
    case TRuleQuestion::Keyword:
        AskKeyword();
        break;
    case TRuleQuestion::Theme:
        AskTheme();
        break;
    case TRuleQuestion::None:
        break;
    }
    if (FSession.RuleReady()) {
        StartGame();
    }
}

void TfrmMain::SwitchSource() {
    if (!ChooseSource()) {
        return;
    }
    LoadPoems();
    if (FSession.KeywordToAskAgain()) {
        AskKeyword();
        return;
    }
    StartGame();
}
