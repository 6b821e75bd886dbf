// Restarting a game and switching the poem source.
#include "app/uMain.h"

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
