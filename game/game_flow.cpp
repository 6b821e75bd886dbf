// Starting, ending, restarting games and switching the poem source.
#include "app/uMain.h"

void TfrmMain::StartGame() {
    FUserScore = 0;
    FComputerScore = 0;
    FRound = 0;
    FPlaying = true;
    if (FUsedSentences) {
        FUsedSentences->Clear();
    }
}

void TfrmMain::GiveUp() {
    if (!FPlaying) {
        return;
    }
    FPlaying = false;
}

void TfrmMain::RestartGame() {
    if (!ChooseMode()) {
        return;
    }
    if (FKeywordMode && FKeyword.empty()) {
        AskKeyword();
    } else if (!FKeywordMode && FTheme.empty()) {
        AskTheme();
    }
    if ((FKeywordMode && !FKeyword.empty()) || (!FKeywordMode && !FTheme.empty())) {
        StartGame();
    }
}

void TfrmMain::SwitchSource() {
    if (!ChooseSource()) {
        return;
    }
    LoadPoems();
    StartGame();
}
