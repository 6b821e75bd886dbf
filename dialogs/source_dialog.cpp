// The poem source dialog: which body of poems to play with.
#include "app/uMain.h"
#include "dialogs/dialog_frame.h"

#include <QButtonGroup>

bool TfrmMain::ChooseSource() {
    auto dialog = MakeSetupDialog("选择诗词范围", 320, 240);
    // Positions are the numbers of the sources the loader knows.
    QButtonGroup* group = AddChoiceGroup(
        *dialog, "请选择诗词来源：", QRect(20, 20, 280, 150),
        {"唐诗三百首", "小学诗词", "初中诗词", "高中诗词", "其他诗词"}, FSourceIndex);
    AddDialogButtons(*dialog, "确定", 80, 170, 185);
    if (!RunSetupDialog(*dialog)) {
        return false;
    }
    const int chosen = group->checkedId();
    if (chosen >= 0) {
        FSourceIndex = static_cast<uint8_t>(chosen);
    }
    return true;
}
