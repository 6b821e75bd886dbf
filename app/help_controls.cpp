// The controls beyond the main screen's own: the hint button in the free slot of the command
// bar, and the "帮助" and "选项" captions in the strip below it. FormCreate adds them once the
// screen is built, so the screen itself stays as its builders make it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uMain.h"

#include "app/fonts.h"
#include "app/handler_guard.h"
#include "app/help_window.h"
#include "app/qtext.h"
#include "app/widgets/colors.h"
#include "app/widgets/make.h"

void TfrmMain::BuildHelpControls() {
    if (FCommandBar == nullptr || FHintButton != nullptr) {
        return;
    }
    // The next step of the bar's row of buttons: 14 + 4 × 98.
    TPanel* hint = NewPanelButton(FCommandBar, QRect(406, 8, 90, 36));
    FHintButton = hint;
    TLabel* caption = NewPanelButtonCaption(hint, 10, Ansi("提示"));
    FHintButtonLabel = caption;
    SetPanelButtonClick(hint, caption, [this] { ShowHint(); });
    // Enabled exactly when the submit button is.
    if (FSubmitButton != nullptr) {
        hint->setEnabled(FSubmitButton->isEnabled());
    }
    hint->show();

    // Under the hint button, between the command bar and the bottom border.
    auto* options =
        NewLabel(this, QRect(426, 674, 90, 26), Qt::AlignHCenter | Qt::AlignVCenter, false,
                 ScreenFont(11, true), TColorToQColor(kPanelCaptionColor), Ansi("选项"));
    options->setCursor(Qt::PointingHandCursor);
    options->OnClick = [this] { EditOptions(); };
    options->show();
    FOptionsLabel = options;

    // Beside it, under the switch-source button.
    auto* help = NewLabel(this, QRect(328, 674, 90, 26), Qt::AlignHCenter | Qt::AlignVCenter, false,
                          ScreenFont(11, true), TColorToQColor(kPanelCaptionColor), Ansi("帮助"));
    help->setCursor(Qt::PointingHandCursor);
    help->OnClick = [] { ShowHelpWindow(); };
    help->show();
    FHelpLabel = help;
}
