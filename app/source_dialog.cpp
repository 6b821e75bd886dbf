// The poem source dialog: which body of poems to play with.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialog_frame.h"
#include "app/uMain.h"
#include "store/db/poem_sources.h"

#include <QButtonGroup>

bool TfrmMain::ChooseSource() {
    auto dialog = MakeSetupDialog("选择诗词范围", 320, 240);
    // Positions are the numbers of the sources the loader knows.
    std::vector<const char*> names;
    for (const TPoemSource& source : kPoemSources) {
        names.push_back(source.DisplayNameUtf8);
    }
    QButtonGroup* group = AddChoiceGroup(*dialog, "请选择诗词来源：", QRect(20, 20, 280, 150),
                                         names, Setup().FSourceIndex);
    AddDialogButtons(*dialog, "确定", 80, 170, 185);
    if (!RunSetupDialog(*dialog)) {
        return false;
    }
    const int chosen = group->checkedId();
    if (chosen >= 0) {
        Setup().FSourceIndex = static_cast<uint8_t>(chosen);
    }
    return true;
}
