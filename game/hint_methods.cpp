// The hint button.
#include "app/uMain.h"
#include "game/window_helpers.h"

void TfrmMain::ShowHint() {
    if (!FPlaying) {
        return;
    }
    SetCaption(FMessageLabel,
               FHint.Next(FPoemStore, CurrentRule(*this), EnsureUsedSentences(*this)));
    FocusInputIfPossible(FInputEdit);
}
