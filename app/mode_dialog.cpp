// The game mode dialog: practice alone or play against the computer.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialog_frame.h"
#include "app/uMain.h"

#include <QButtonGroup>

bool TfrmMain::ChooseMode() {
    auto dialog = MakeSetupDialog("选择游戏模式", 320, 220);
    // Always opens on single practice, whatever was chosen before.
    QButtonGroup* group =
        AddChoiceGroup(*dialog, "请选择飞花令模式：", QRect(20, 20, 280, 120),
                       {"单人练习（一个人想诗句）", "人机大战（人机交替对诗）"}, 0);
    AddDialogButtons(*dialog, "确定", 80, 170, 160);
    if (!RunSetupDialog(*dialog)) {
        return false;
    }
    Setup().FVersusComputer = group->checkedId() > 0;
    return true;
}
