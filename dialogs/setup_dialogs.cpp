// The four setup dialogs.
#include "app/uMain.h"

bool TfrmMain::ChooseSource() { return true; }

bool TfrmMain::ChooseMode() { return true; }

void TfrmMain::AskKeyword() {}

void TfrmMain::AskTheme() {}
