// Starting and ending games.
#include "app/uMain.h"
#include "app/widgets/colors.h"
#include "game/computer_level.h"
#include "game/game_texts.h"
#include "game/reply_pool.h"
#include "game/window_helpers.h"

#include <QPlainTextEdit>

// Puts the main window into a fresh game and ends that game when the player gives up. Starting
// zeroes the counters, empties the used set and the history, fills the labels, gathers the
// computer's candidates in a versus game and starts the turn timer last. FPlaying ties the two
// together: starting sets it, and giving up does nothing without it.
void TfrmMain::StartGame() {
    FUserScore = 0;
    FComputerScore = 0;
    FRound = 0;
    FPlaying = true;
    // The one place the chosen options come into force.
    FGameOptions = FOptions;
    FHint.Reset();
    TUsedSentences& used = EnsureUsedSentences(*this);
    used.Clear();
    if (FHistoryMemo != nullptr) {
        FHistoryMemo->clear();
    }
    if (FInputEdit != nullptr) {
        FInputEdit->clear();
        FInputEdit->setEnabled(true);
        FocusInputIfPossible(FInputEdit);
    }
    SetEnabledIfBuilt(FSubmitButton, true);
    SetEnabledIfBuilt(FHintButton, true);
    SetEnabledIfBuilt(FGiveUpButton, true);

    SetCaption(FRuleLabel, RuleText(FKeywordMode, FKeyword, FTheme));
    if (FRuleLabel != nullptr) {
        SetControlColor(FRuleLabel, TColorToQColor(15259072));
    }
    SetCaption(FModeLabel, ModeText(FVersusComputer));
    SetCaption(FScoreLabel, FVersusComputer ? VersusScoreText(0, 0) : SingleScoreText(0));
    SetCaption(FPromptLabel, PromptText(FVersusComputer));
    SetCaption(FMessageLabel, StartMessageText(FVersusComputer));
    // FRound is still 0 here; the label already names the round about to be played.
    SetCaption(FRoundLabel, RoundText(1));

    // The computer's candidates are gathered now, so that no turn pays for it.
    if (FVersusComputer) {
        used.ReplyPool().SetKnownPoems(KnownPoems(FPoemStore, OptionsInForce(*this).ComputerLevel));
        // Must come after used.Clear() above, so that the pool is prepared against an empty set
        // and not the last game's sentences.
        used.ReplyPool().Prepare(FPoemIndex, CurrentRule(*this), used);
    }
    StartTurnTimer(*this);
}

void TfrmMain::GiveUp() {
    if (!FPlaying) {
        return;
    }
    EndGame(*this, GiveUpText(FVersusComputer, FUserScore, FComputerScore));
}
