// The poem display panel on the right of the main window and its show/hide tab.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uMain.h"

#include "app/fonts.h"
#include "app/handler_guard.h"
#include "app/poem_marks.h"
#include "app/qtext.h"
#include "app/view_rules/poem_text.h"
#include "app/widgets/colors.h"
#include "app/widgets/make.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr uint32_t kPoemPanelColor = 15921387; // (235, 240, 242)
constexpr uint32_t kPoemLineColor = 4466793;   // (105, 40, 68)
constexpr uint32_t kPoemTitleColor = 1579147;  // (139, 24, 24)

} // namespace

void TfrmMain::BuildPoemPanel() {
    const QColor panelColor = TColorToQColor(kPoemPanelColor);

    FPoemDivider = NewPanel(this, QRect(545, 10, 2, 660), TColorToQColor(kPoemLineColor));
    FPoemPanel = NewPanel(this, QRect(558, 10, 232, 660), panelColor);

    FPoemTitleLabel =
        NewLabel(FPoemPanel, QRect(0, 20, FPoemPanel->width(), 60), Qt::AlignHCenter | Qt::AlignTop,
                 true, ScreenFont(18, true), TColorToQColor(kPoemTitleColor), "");
    FPoemAuthorLabel =
        NewLabel(FPoemPanel, QRect(0, 60, FPoemPanel->width(), 22), Qt::AlignHCenter | Qt::AlignTop,
                 false, ScreenFont(12), TColorToQColor(3351142), "");

    auto* rule = new TLabel(FPoemPanel);
    rule->setGeometry(20, 92, FPoemPanel->width() - 40, 2);
    rule->SetTransparent(false);
    SetControlColor(rule, TColorToQColor(kPoemLineColor));
    FPoemRule = rule;

    FPoemScrollBox = new QScrollArea(FPoemPanel);
    FPoemScrollBox->setGeometry(4, 110, FPoemPanel->width() - 8, 540);
    FPoemScrollBox->setFrameShape(QFrame::NoFrame);
    FPoemScrollBox->setFocusPolicy(Qt::NoFocus);
    FPoemScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FPoemScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FPoemScrollBox->verticalScrollBar()->setTracking(true); // scroll live while dragging
    // The text never moves sideways (by wheel or keys either): the hidden bar has no range.
    QScrollBar* sideways = FPoemScrollBox->horizontalScrollBar();
    QObject::connect(sideways, &QScrollBar::rangeChanged, sideways,
                     [sideways] { sideways->setRange(0, 0); });
    SetControlColor(FPoemScrollBox, FPoemPanel->palette().color(QPalette::Window));
    // The scrolled area: as tall as the text label reaches (ShowPoem keeps it so).
    auto* content = new QWidget;
    content->resize(FPoemScrollBox->width(), 0);
    FPoemScrollBox->setWidgetResizable(false);
    FPoemScrollBox->setWidget(content);

    FPoemTextLabel =
        NewLabel(content, QRect(8, 0, FPoemScrollBox->width() - 16, 0),
                 Qt::AlignLeft | Qt::AlignTop, true, ScreenFont(16), TColorToQColor(7740), "");

    TPanel* toggle = NewPanelButton(this, QRect(547, 12, 24, 56));
    toggle->setToolTip(QString::fromUtf8("显示/隐藏诗词 (F3)"));
    FPoemToggle = toggle;
    auto* toggleLabel =
        NewLabel(toggle, QRect(0, 0, 24, 56), Qt::AlignHCenter | Qt::AlignVCenter, false,
                 ScreenFont(10, true), TColorToQColor(kPoemTitleColor), Ansi("诗"));
    toggleLabel->setCursor(Qt::PointingHandCursor);
    FPoemToggleLabel = toggleLabel;
    SetPanelButtonClick(toggle, toggleLabel, [this] { PoemToggleClick(this); });

    FPoemPanelVisible = false;
    SetPoemPanelVisible(false);
}

void TfrmMain::ShowPoem(const std::string& Content, const std::string& Title,
                        const std::string& Author, const std::string& Dynasty) {
    if (Content.empty() || Title.empty() || FPoemPanel == nullptr) {
        return;
    }
    FPoemTitleLabel->setText(AnsiToQString(PoemTitleCaption(Title)));
    const int titleHeight = WrappedTextHeight(FPoemTitleLabel, FPoemPanel->width());
    FPoemTitleLabel->setGeometry(0, 20, FPoemPanel->width(), titleHeight);

    FPoemAuthorLabel->move(FPoemAuthorLabel->x(), FPoemTitleLabel->y() + titleHeight + 4);
    FPoemAuthorLabel->setText(AnsiToQString(PoemAuthorLine(Author, Dynasty)));

    FPoemRule->move(FPoemRule->x(), FPoemAuthorLabel->y() + FPoemAuthorLabel->height() + 10);

    const int textWidth = FPoemScrollBox->width() - 16;
    FPoemTextLabel->move(FPoemTextLabel->x(), 0);
    FPoemTextLabel->setText(AnsiToQString(PoemDisplayText(Content)));
    const int textHeight = WrappedTextHeight(FPoemTextLabel, textWidth);
    FPoemTextLabel->resize(textWidth, textHeight);

    // The scrolled area ends where the text does, so the scroll bar appears only when needed.
    FPoemScrollBox->widget()->resize(FPoemScrollBox->width(), FPoemTextLabel->y() + textHeight);
    FPoemScrollBox->verticalScrollBar()->setValue(0);
}

void TfrmMain::SetPoemPanelVisible(bool Value) {
    FPoemPanelVisible = Value;
    if (FPoemPanel == nullptr) {
        return; // the screen was never built
    }
    FPoemDivider->setVisible(Value);
    FPoemPanel->setVisible(Value);
    FPoemToggleLabel->setText(AnsiToQString(Value ? Ansi("隐") : Ansi("诗")));
}

void TfrmMain::TogglePoemPanel() {
    SetPoemPanelVisible(!FPoemPanelVisible);
}

void TfrmMain::PoemToggleClick(QObject* /*Sender*/) {
    TogglePoemPanel();
}

void TfrmMain::MarkShownSentence(const std::string& Sentence) {
    if (FPoemTextLabel == nullptr) {
        return;
    }
    if (FSession.Game().Options().HighlightKeyword) {
        MarkPoemSentence(FPoemTextLabel, Sentence, MarkRule());
    } else {
        ClearPoemMarks(FPoemTextLabel);
    }
}
