// Loading a body of poems into the store.
#include "app/uMain.h"

void TfrmMain::LoadPoems() {
    FPoems.clear();
    FPoemCount = 0;
    FPoemIndex.Build(FPoems, FPoemCount);
}
