// The controls of the main screen: a left column of title, status, rule, history, input and
// command bar, then the poem panel on the right.
#include "app/uMain.h"

#include "app/fonts.h"
#include "app/handler_guard.h"
#include "app/qtext.h"
#include "app/widgets/colors.h"
#include "app/widgets/input_edit.h"
#include "app/widgets/make.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextOption>

namespace {

constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignTop;
constexpr Qt::Alignment kCentredMiddle = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTop;

QColor C(uint32_t value) {
    return TColorToQColor(value);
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
    FTitlePanel = NewPanel(this, QRect(20, 10, 510, 85), C(14478325));
    FTitleLabel = NewLabel(FTitlePanel, QRect(0, 8, FTitlePanel->width(), 45), kCentred, false,
                           ScreenFont(28, true), C(1579147), Ansi("汀墨诗词飞花令"));
    FSubtitleLabel = NewLabel(FTitlePanel, QRect(0, 55, FTitlePanel->width(), 22), kCentred, false,
                              ScreenFont(12), C(3351142), Ansi("ǎ古典诗词·飞花令à"));
}

void TfrmMain::BuildStatusPanel() {
    FStatusPanel = NewPanel(this, QRect(20, 102, 510, 64), C(13950443), TBevelCut::bvLowered,
                            TBevelCut::bvRaised, 1, 1);
    FModeLabel = NewLabel(FStatusPanel, QRect(15, 4, 230, 36), kLeft, true, ScreenFont(12, true),
                          C(7740), Ansi("模式：单人练习"));
    FScoreLabel = NewLabel(FStatusPanel, QRect(360, 4, 135, 36), kRight, true, ScreenFont(12, true),
                           C(7740), Ansi("得分: 0"));
    FMessageLabel = NewLabel(FStatusPanel, QRect(15, 40, 480, 18), kCentred, false,
                             ScreenFont(11, true), C(7740), "");
}

void TfrmMain::BuildRuleAndRoundLabels() {
    auto* rule = NewLabel(this, QRect(20, 165, 510, 42), kCentredMiddle, false,
                          ScreenFont(18, true), C(9127187), "");
    rule->SetTransparent(false);
    SetControlColor(rule, C(15259072));
    // The status panel's bottom edge, which shares the band's first row, is drawn over it.
    rule->stackUnder(FStatusPanel);
    FRuleLabel = rule;
    FRoundLabel =
        NewLabel(this, QRect(20, 212, 510, 24), kCentred, false, ScreenFont(12), C(3351142), "");
}

void TfrmMain::BuildHistoryPanel() {
    FHistoryPanel = NewPanel(this, QRect(20, 242, 510, 300), C(16117992), TBevelCut::bvLowered,
                             TBevelCut::bvRaised, 1, 2);
    FHistoryTitleLabel = NewLabel(FHistoryPanel, QRect(0, 4, FHistoryPanel->width(), 20), kCentred,
                                  false, ScreenFont(12, true), C(1579147), Ansi("飞花令历史记录"));

    FHistoryMemo = new QPlainTextEdit(FHistoryPanel);
    FHistoryMemo->setGeometry(10, 28, FHistoryPanel->width() - 20, FHistoryPanel->height() - 38);
    FHistoryMemo->setReadOnly(true);
    // Read-only, but the user can still select and copy, with the mouse or the keyboard.
    FHistoryMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    FHistoryMemo->setFocusPolicy(Qt::StrongFocus);
    FHistoryMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FHistoryMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FHistoryMemo->setFrameShape(QFrame::NoFrame);
    FHistoryMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FHistoryMemo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    SetControlColor(FHistoryMemo, C(16117992));
    SetControlColor(FHistoryMemo->viewport(), C(16117992));
    FHistoryMemo->setFont(ScreenFont(12));
    SetFontColor(FHistoryMemo, C(7740));
}

void TfrmMain::BuildInputArea() {
    FInputPanel = NewPanel(this, QRect(20, 550, 510, 56), C(14478325));
    FPromptLabel = NewLabel(FInputPanel, QRect(0, 0, FInputPanel->width(), 18), kCentred, false,
                            ScreenFont(11), C(3351142), Ansi("请输入诗句："));

    auto* edit = new TInputEdit(FInputPanel);
    edit->setGeometry(10, 22, 380, 30);
    edit->setFont(ScreenFont(16));
    // The standard edit look: the system's edit background, not the panel's colour.
    QPalette editPalette = edit->palette();
    editPalette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    edit->setPalette(editPalette);
    edit->OnKeyDown = [this](quint16& Key, Qt::KeyboardModifiers Shift) {
        RunGuarded([&] { InputEditKeyDown(FInputEdit, Key, Shift); });
    };
    FInputEdit = edit;

    TPanel* submit = NewPanelButton(FInputPanel, QRect(400, 20, 50, 32));
    FSubmitButton = submit;
    TLabel* submitLabel = NewPanelButtonCaption(submit, 11, Ansi("提交"));
    FSubmitLabel = submitLabel;
    SetPanelButtonClick(submit, submitLabel, [this] { RunGuarded([this] { SubmitAnswer(); }); });

    TPanel* giveUp = NewPanelButton(FInputPanel, QRect(458, 20, 50, 32));
    FGiveUpButton = giveUp;
    TLabel* giveUpLabel = NewPanelButtonCaption(giveUp, 11, Ansi("放弃"));
    FGiveUpLabel = giveUpLabel;
    SetPanelButtonClick(giveUp, giveUpLabel, [this] { RunGuarded([this] { GiveUp(); }); });
}

void TfrmMain::BuildCommandBar() {
    FCommandBar = NewPanel(this, QRect(20, 616, 510, 52), C(14478325));

    struct TCommand {
        QFrame*& Button;
        QLabel*& Caption;
        const char* CaptionUtf8;
        std::function<void()> Run;
    };
    const TCommand commands[] = {
        {FKeywordButton, FKeywordButtonLabel, "关键字", [this] { KeywordButtonClick(this); }},
        {FThemeButton, FThemeButtonLabel, "主题", [this] { ThemeButtonClick(this); }},
        {FRestartButton, FRestartButtonLabel, "重新开始", [this] { RestartGame(); }},
        {FSwitchSourceButton, FSwitchSourceButtonLabel, "切换范围", [this] { SwitchSource(); }},
    };
    int left = 14;
    for (const TCommand& command : commands) {
        TPanel* button = NewPanelButton(FCommandBar, QRect(left, 8, 90, 36));
        command.Button = button;
        TLabel* caption = NewPanelButtonCaption(button, 10, Ansi(command.CaptionUtf8));
        command.Caption = caption;
        const std::function<void()> run = command.Run;
        SetPanelButtonClick(button, caption, [run] { RunGuarded(run); });
        left += 98; // the width 90 and a gap of 8
    }
}

void TfrmMain::KeywordButtonClick(QObject* /*Sender*/) {
    AskKeyword();
}
void TfrmMain::ThemeButtonClick(QObject* /*Sender*/) {
    AskTheme();
}
