// Starting and ending games.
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
