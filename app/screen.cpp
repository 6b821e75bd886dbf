// The controls of the main screen: a left column of title, status, rule, history, input and
// command bar, then the poem panel on the right.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uMain.h"

#include "app/fonts.h"
#include "app/handler_guard.h"
#include "app/qtext.h"
#include "app/screen_geometry.h"
#include "app/widgets/colors.h"
#include "app/widgets/input_edit.h"
#include "app/widgets/make.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextOption>

namespace {

namespace g = screen_geometry;

QColor C(uint32_t value) {
    return TColorToQColor(value);
}

TPanel* MakePanel(QWidget* parent, const g::TPanelLook& look) {
    return NewPanel(parent, look.Geometry, C(look.Color), look.Inner, look.Outer, 1,
                    look.BorderWidth);
}

TLabel* MakeLabel(QWidget* parent, const g::TLabelLook& look) {
    return NewLabel(parent, look.Geometry, look.Alignment, look.WordWrap,
                    ScreenFont(look.Points, look.Bold), C(look.FontColor), Ansi(look.Text));
}

} // namespace

void TfrmMain::BuildScreen() {
    BuildTitleArea();
    BuildStatusPanel();
    BuildRuleAndRoundLabels();
    BuildHistoryPanel();
    BuildInputArea();
    BuildCommandBar();
    BuildPoemPanel();
}

void TfrmMain::BuildTitleArea() {
    FTitlePanel = MakePanel(this, g::kTitlePanel);
    FTitleLabel = MakeLabel(FTitlePanel, g::kTitleLabel);
    FSubtitleLabel = MakeLabel(FTitlePanel, g::kSubtitleLabel);
}

void TfrmMain::BuildStatusPanel() {
    FStatusPanel = MakePanel(this, g::kStatusPanel);
    FModeLabel = MakeLabel(FStatusPanel, g::kModeLabel);
    FScoreLabel = MakeLabel(FStatusPanel, g::kScoreLabel);
    FMessageLabel = MakeLabel(FStatusPanel, g::kMessageLabel);
}

void TfrmMain::BuildRuleAndRoundLabels() {
    auto* rule = MakeLabel(this, g::kRuleLabel);
    rule->SetTransparent(false);
    SetControlColor(rule, C(g::kRuleBandColor));
    // The status panel's bottom edge, which shares the band's first row, is drawn over it.
    rule->stackUnder(FStatusPanel);
    FRuleLabel = rule;
    FRoundLabel = MakeLabel(this, g::kRoundLabel);
}

void TfrmMain::BuildHistoryPanel() {
    FHistoryPanel = MakePanel(this, g::kHistoryPanel);
    FHistoryTitleLabel = MakeLabel(FHistoryPanel, g::kHistoryTitleLabel);

    FHistoryMemo = new QPlainTextEdit(FHistoryPanel);
    FHistoryMemo->setGeometry(g::kHistoryMemo);
    FHistoryMemo->setReadOnly(true);
    // Read-only, but the user can still select and copy, with the mouse or the keyboard.
    FHistoryMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    FHistoryMemo->setFocusPolicy(Qt::StrongFocus);
    FHistoryMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FHistoryMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FHistoryMemo->setFrameShape(QFrame::NoFrame);
    FHistoryMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FHistoryMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    SetControlColor(FHistoryMemo, C(g::kHistoryPanel.Color));
    SetControlColor(FHistoryMemo->viewport(), C(g::kHistoryPanel.Color));
    FHistoryMemo->setFont(ScreenFont(g::kHistoryMemoPoints));
    SetFontColor(FHistoryMemo, C(g::kHistoryMemoFontColor));
}

void TfrmMain::BuildInputArea() {
    FInputPanel = MakePanel(this, g::kInputPanel);
    FPromptLabel = MakeLabel(FInputPanel, g::kPromptLabel);

    auto* edit = new TInputEdit(FInputPanel);
    edit->setGeometry(g::kInputEdit);
    edit->setFont(ScreenFont(g::kInputEditPoints));
    // The standard edit look: the system's edit background, not the panel's colour.
    QPalette editPalette = edit->palette();
    editPalette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    edit->setPalette(editPalette);
    edit->OnKeyDown = [this](quint16& Key, Qt::KeyboardModifiers Shift) {
        RunGuarded([&] { InputEditKeyDown(FInputEdit, Key, Shift); });
    };
    FInputEdit = edit;

    TPanel* submit = NewPanelButton(FInputPanel, g::kSubmitButton.Geometry);
    FSubmitButton = submit;
    TLabel* submitLabel =
        NewPanelButtonCaption(submit, g::kSubmitButton.Points, Ansi(g::kSubmitButton.Caption));
    FSubmitLabel = submitLabel;
    SetPanelButtonClick(submit, submitLabel, [this] { SubmitAnswer(); });

    TPanel* giveUp = NewPanelButton(FInputPanel, g::kGiveUpButton.Geometry);
    FGiveUpButton = giveUp;
    TLabel* giveUpLabel =
        NewPanelButtonCaption(giveUp, g::kGiveUpButton.Points, Ansi(g::kGiveUpButton.Caption));
    FGiveUpLabel = giveUpLabel;
    SetPanelButtonClick(giveUp, giveUpLabel, [this] { GiveUp(); });
}

void TfrmMain::BuildCommandBar() {
    FCommandBar = MakePanel(this, g::kCommandBar);

    struct TCommand {
        QFrame*& Button;
        QLabel*& Caption;
        const g::TButtonLook& Look;
        std::function<void()> Run;
    };
    const TCommand commands[] = {
        {FKeywordButton, FKeywordButtonLabel, g::kKeywordButton,
         [this] { KeywordButtonClick(this); }},
        {FThemeButton, FThemeButtonLabel, g::kThemeButton, [this] { ThemeButtonClick(this); }},
        {FRestartButton, FRestartButtonLabel, g::kRestartButton, [this] { RestartGame(); }},
        {FSwitchSourceButton, FSwitchSourceButtonLabel, g::kSwitchSourceButton,
         [this] { SwitchSource(); }},
    };
    for (const TCommand& command : commands) {
        TPanel* button = NewPanelButton(FCommandBar, command.Look.Geometry);
        command.Button = button;
        TLabel* caption =
            NewPanelButtonCaption(button, command.Look.Points, Ansi(command.Look.Caption));
        command.Caption = caption;
        const std::function<void()> run = command.Run;
        SetPanelButtonClick(button, caption, run);
    }
}

void TfrmMain::KeywordButtonClick(QObject* /*Sender*/) {
    AskKeyword();
}
void TfrmMain::ThemeButtonClick(QObject* /*Sender*/) {
    AskTheme();
}
