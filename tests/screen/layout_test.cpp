// Every control after BuildScreen: parent, geometry, colours, caption, alignment and font.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_window.h"

#include "app/fonts.h"
#include "app/screen_geometry.h"
#include "app/widgets/colors.h"
#include "app/widgets/input_edit.h"
#include "app/widgets/label.h"
#include "app/widgets/panel.h"
#include "tests/support/needs.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>
#include <optional>

namespace {

using TGet = std::function<QWidget*(TfrmMain&)>;
#define FIELD(name) [](TfrmMain& f) -> QWidget* { return f.Screen().name; }

enum class TKind { Panel, Label, Edit, Memo, ScrollBox };

constexpr Qt::Alignment kTopLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignTop;
constexpr Qt::Alignment kMiddle = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTop;

struct TControlRow {
    const char* Name = "";
    TKind Kind = TKind::Panel;
    TGet Control = {};
    TGet Parent = {}; // empty: the main window
    QRect Geometry = {};
    std::optional<uint32_t> Color = std::nullopt; // panels, opaque labels, memo; none: transparent
    const char* Text = nullptr;                   // labels
    Qt::Alignment Alignment = kTopLeft;
    bool WordWrap = false;
    int Points = 0; // 0: no font of its own
    bool Bold = false;
    std::optional<uint32_t> FontColor = std::nullopt;
    TBevelCut Inner = TBevelCut::bvNone;
    TBevelCut Outer = TBevelCut::bvNone;
    int BevelWidth = 1;
    int BorderWidth = 0;
};

void PrintTo(const TControlRow& row, std::ostream* os) {
    *os << row.Name;
}

const TControlRow kRaisedButton{.Inner = TBevelCut::bvRaised, .Outer = TBevelCut::bvLowered};

TControlRow Button(const char* name, TGet control, TGet parent, QRect geometry) {
    TControlRow row = kRaisedButton;
    row.Name = name;
    row.Kind = TKind::Panel;
    row.Control = std::move(control);
    row.Parent = std::move(parent);
    row.Geometry = geometry;
    row.Color = 10534620;
    return row;
}

TControlRow Caption(const char* name, TGet control, TGet parent, QSize size, const char* text,
                    int points) {
    return {.Name = name,
            .Kind = TKind::Label,
            .Control = std::move(control),
            .Parent = std::move(parent),
            .Geometry = QRect(QPoint(0, 0), size),
            .Text = text,
            .Alignment = kMiddle,
            .Points = points,
            .Bold = true,
            .FontColor = 7740};
}

// Rows of the left column, read from the geometry the screen is built from; the values
// themselves are checked against the design in ScreenGeometry below.
namespace g = screen_geometry;

TControlRow Panel(const char* name, TGet control, const g::TPanelLook& look) {
    return {.Name = name,
            .Kind = TKind::Panel,
            .Control = std::move(control),
            .Geometry = look.Geometry,
            .Color = look.Color,
            .Inner = look.Inner,
            .Outer = look.Outer,
            .BorderWidth = look.BorderWidth};
}

TControlRow Label(const char* name, TGet control, TGet parent, const g::TLabelLook& look) {
    return {.Name = name,
            .Kind = TKind::Label,
            .Control = std::move(control),
            .Parent = std::move(parent),
            .Geometry = look.Geometry,
            .Text = look.Text,
            .Alignment = look.Alignment,
            .WordWrap = look.WordWrap,
            .Points = look.Points,
            .Bold = look.Bold,
            .FontColor = look.FontColor};
}

std::vector<TControlRow> ButtonRows(const char* name, TGet control, const char* captionName,
                                    TGet caption, TGet parent, const g::TButtonLook& look) {
    return {Button(name, control, std::move(parent), look.Geometry),
            Caption(captionName, std::move(caption), control, look.Geometry.size(), look.Caption,
                    look.Points)};
}

std::vector<TControlRow> LeftColumnRows() {
    TControlRow rule = Label("FRuleLabel", FIELD(FRuleLabel), {}, g::kRuleLabel);
    rule.Color = g::kRuleBandColor;
    std::vector<TControlRow> rows = {
        Panel("FTitlePanel", FIELD(FTitlePanel), g::kTitlePanel),
        Label("FTitleLabel", FIELD(FTitleLabel), FIELD(FTitlePanel), g::kTitleLabel),
        Label("FSubtitleLabel", FIELD(FSubtitleLabel), FIELD(FTitlePanel), g::kSubtitleLabel),
        Panel("FStatusPanel", FIELD(FStatusPanel), g::kStatusPanel),
        Label("FModeLabel", FIELD(FModeLabel), FIELD(FStatusPanel), g::kModeLabel),
        Label("FScoreLabel", FIELD(FScoreLabel), FIELD(FStatusPanel), g::kScoreLabel),
        Label("FMessageLabel", FIELD(FMessageLabel), FIELD(FStatusPanel), g::kMessageLabel),
        rule,
        Label("FRoundLabel", FIELD(FRoundLabel), {}, g::kRoundLabel),
        Panel("FHistoryPanel", FIELD(FHistoryPanel), g::kHistoryPanel),
        Label("FHistoryTitleLabel", FIELD(FHistoryTitleLabel), FIELD(FHistoryPanel),
              g::kHistoryTitleLabel),
        {.Name = "FHistoryMemo",
         .Kind = TKind::Memo,
         .Control = FIELD(FHistoryMemo),
         .Parent = FIELD(FHistoryPanel),
         .Geometry = g::kHistoryMemo,
         .Color = g::kHistoryPanel.Color,
         .Points = g::kHistoryMemoPoints,
         .FontColor = g::kHistoryMemoFontColor},
        Panel("FInputPanel", FIELD(FInputPanel), g::kInputPanel),
        Label("FPromptLabel", FIELD(FPromptLabel), FIELD(FInputPanel), g::kPromptLabel),
        {.Name = "FInputEdit",
         .Kind = TKind::Edit,
         .Control = FIELD(FInputEdit),
         .Parent = FIELD(FInputPanel),
         .Geometry = g::kInputEdit,
         .Points = g::kInputEditPoints},
        Panel("FCommandBar", FIELD(FCommandBar), g::kCommandBar),
    };
    for (const auto& button :
         {ButtonRows("FSubmitButton", FIELD(FSubmitButton), "FSubmitLabel", FIELD(FSubmitLabel),
                     FIELD(FInputPanel), g::kSubmitButton),
          ButtonRows("FGiveUpButton", FIELD(FGiveUpButton), "FGiveUpLabel", FIELD(FGiveUpLabel),
                     FIELD(FInputPanel), g::kGiveUpButton),
          ButtonRows("FKeywordButton", FIELD(FKeywordButton), "FKeywordButtonLabel",
                     FIELD(FKeywordButtonLabel), FIELD(FCommandBar), g::kKeywordButton),
          ButtonRows("FThemeButton", FIELD(FThemeButton), "FThemeButtonLabel",
                     FIELD(FThemeButtonLabel), FIELD(FCommandBar), g::kThemeButton),
          ButtonRows("FRestartButton", FIELD(FRestartButton), "FRestartButtonLabel",
                     FIELD(FRestartButtonLabel), FIELD(FCommandBar), g::kRestartButton),
          ButtonRows("FSwitchSourceButton", FIELD(FSwitchSourceButton), "FSwitchSourceButtonLabel",
                     FIELD(FSwitchSourceButtonLabel), FIELD(FCommandBar),
                     g::kSwitchSourceButton)}) {
        rows.insert(rows.end(), button.begin(), button.end());
    }
    return rows;
}

// The poem panel, built in its own folder.
const TControlRow kPoemPanelRows[] = {
    {.Name = "FPoemDivider",
     .Kind = TKind::Panel,
     .Control = FIELD(FPoemDivider),
     .Geometry = {545, 10, 2, 660},
     .Color = 4466793},
    {.Name = "FPoemPanel",
     .Kind = TKind::Panel,
     .Control = FIELD(FPoemPanel),
     .Geometry = {558, 10, 232, 660},
     .Color = 15921387},
    {.Name = "FPoemTitleLabel",
     .Kind = TKind::Label,
     .Control = FIELD(FPoemTitleLabel),
     .Parent = FIELD(FPoemPanel),
     .Geometry = {0, 20, 232, 60},
     .Text = "",
     .Alignment = kCentred,
     .WordWrap = true,
     .Points = 18,
     .Bold = true,
     .FontColor = 1579147},
    {.Name = "FPoemAuthorLabel",
     .Kind = TKind::Label,
     .Control = FIELD(FPoemAuthorLabel),
     .Parent = FIELD(FPoemPanel),
     .Geometry = {0, 60, 232, 22},
     .Text = "",
     .Alignment = kCentred,
     .Points = 12,
     .FontColor = 3351142},
    {.Name = "FPoemRule",
     .Kind = TKind::Label,
     .Control = FIELD(FPoemRule),
     .Parent = FIELD(FPoemPanel),
     .Geometry = {20, 92, 192, 2},
     .Color = 4466793,
     .Text = ""},
    {.Name = "FPoemScrollBox",
     .Kind = TKind::ScrollBox,
     .Control = FIELD(FPoemScrollBox),
     .Parent = FIELD(FPoemPanel),
     .Geometry = {4, 110, 224, 540},
     .Color = 15921387},
    // The text label lies in the scroll box's scrolled area (its widget).
    {.Name = "FPoemTextLabel",
     .Kind = TKind::Label,
     .Control = FIELD(FPoemTextLabel),
     .Parent = [](TfrmMain& f) -> QWidget* { return f.Screen().FPoemScrollBox->widget(); },
     .Geometry = {8, 0, 208, 0},
     .Text = "",
     .WordWrap = true,
     .Points = 16,
     .FontColor = 7740},
    Button("FPoemToggle", FIELD(FPoemToggle), {}, {547, 12, 24, 56}),
    {.Name = "FPoemToggleLabel",
     .Kind = TKind::Label,
     .Control = FIELD(FPoemToggleLabel),
     .Parent = FIELD(FPoemToggle),
     .Geometry = {0, 0, 24, 56},
     .Text = "诗",
     .Alignment = kMiddle,
     .Points = 10,
     .Bold = true,
     .FontColor = 1579147},
};

class ControlTable : public ScreenTest, public testing::WithParamInterface<TControlRow> {};

TEST_P(ControlTable, IsBuiltAsDesigned) {
    const TControlRow& row = GetParam();
    QWidget* control = row.Control(w);
    ASSERT_NE(control, nullptr);
    QWidget* parent = row.Parent ? row.Parent(w) : &w;
    EXPECT_EQ(control->parentWidget(), parent);
    EXPECT_EQ(control->geometry(), row.Geometry);

    const QPalette& pal = control->palette();
    switch (row.Kind) {
    case TKind::Panel: {
        auto* panel = qobject_cast<TPanel*>(control);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(pal.color(QPalette::Window), TColorToQColor(*row.Color));
        EXPECT_EQ(panel->BevelInner(), row.Inner);
        EXPECT_EQ(panel->BevelOuter(), row.Outer);
        EXPECT_EQ(panel->BevelWidth(), row.BevelWidth);
        EXPECT_EQ(panel->BorderWidth(), row.BorderWidth);
        break;
    }
    case TKind::Label: {
        auto* label = qobject_cast<TLabel*>(control);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(row.Text));
        EXPECT_EQ(label->alignment(), row.Alignment);
        EXPECT_EQ(label->wordWrap(), row.WordWrap);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->Transparent(), !row.Color.has_value());
        if (row.Color) {
            EXPECT_EQ(pal.color(QPalette::Window), TColorToQColor(*row.Color));
        }
        break;
    }
    case TKind::Memo:
        EXPECT_EQ(pal.color(QPalette::Base), TColorToQColor(*row.Color));
        break;
    case TKind::ScrollBox:
        EXPECT_EQ(pal.color(QPalette::Window), TColorToQColor(*row.Color));
        break;
    case TKind::Edit:
        break;
    }
    if (row.Points != 0) {
        EXPECT_EQ(control->font().family(), QString::fromUtf8("楷体_GB2312"));
        EXPECT_EQ(control->font().pixelSize(), PointsToPixels(row.Points));
        EXPECT_EQ(control->font().bold(), row.Bold);
    }
    if (row.FontColor) {
        // The same in every colour group: a disabled button keeps its look.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const auto role = row.Kind == TKind::Label ? QPalette::WindowText : QPalette::Text;
            EXPECT_EQ(pal.color(group, role), TColorToQColor(*row.FontColor)) << group;
        }
    }
}

std::vector<TControlRow> AllRows() {
    std::vector<TControlRow> rows = LeftColumnRows();
    rows.insert(rows.end(), std::begin(kPoemPanelRows), std::end(kPoemPanelRows));
    return rows;
}

INSTANTIATE_TEST_SUITE_P(AfterBuildScreen, ControlTable, testing::ValuesIn(AllRows()),
                         [](const auto& p) { return std::string(p.param.Name); });

// The left column as designed: position and size, background, font size (bold: +), font
// colour and text of each control.
TEST(ScreenGeometry, HoldsTheDesignedValues) {
    struct TLook {
        const char* Name;
        QRect Geometry;
        uint32_t Color; // panels; labels: the font colour
        int Points;
        const char* Text;
    };
    auto panel = [](const char* name, const g::TPanelLook& l) {
        return TLook{name, l.Geometry, l.Color, 0, ""};
    };
    auto label = [](const char* name, const g::TLabelLook& l) {
        return TLook{name, l.Geometry, l.FontColor, l.Bold ? -l.Points : l.Points, l.Text};
    };
    auto button = [](const char* name, const g::TButtonLook& l) {
        return TLook{name, l.Geometry, 0, l.Points, l.Caption};
    };
    const std::pair<TLook, TLook> cases[] = {
        {panel("title", g::kTitlePanel), {"title", {20, 10, 510, 85}, 14478325, 0, ""}},
        {label("title", g::kTitleLabel),
         {"title", {0, 8, 510, 45}, 1579147, -28, "汀墨诗词飞花令"}},
        {label("subtitle", g::kSubtitleLabel),
         {"subtitle", {0, 55, 510, 22}, 3351142, 12, "ǎ古典诗词·飞花令à"}},
        {panel("status", g::kStatusPanel), {"status", {20, 102, 510, 64}, 13950443, 0, ""}},
        {label("mode", g::kModeLabel), {"mode", {15, 4, 230, 36}, 7740, -12, "模式：单人练习"}},
        {label("score", g::kScoreLabel), {"score", {360, 4, 135, 36}, 7740, -12, "得分: 0"}},
        {label("message", g::kMessageLabel), {"message", {15, 40, 480, 18}, 7740, -11, ""}},
        {label("rule", g::kRuleLabel), {"rule", {20, 165, 510, 42}, 9127187, -18, ""}},
        {label("round", g::kRoundLabel), {"round", {20, 212, 510, 24}, 3351142, 12, ""}},
        {panel("history", g::kHistoryPanel), {"history", {20, 242, 510, 300}, 16117992, 0, ""}},
        {label("history title", g::kHistoryTitleLabel),
         {"history title", {0, 4, 510, 20}, 1579147, -12, "飞花令历史记录"}},
        {{"history box", g::kHistoryMemo, g::kHistoryMemoFontColor, g::kHistoryMemoPoints, ""},
         {"history box", {10, 28, 490, 262}, 7740, 12, ""}},
        {panel("input", g::kInputPanel), {"input", {20, 550, 510, 56}, 14478325, 0, ""}},
        {label("prompt", g::kPromptLabel),
         {"prompt", {0, 0, 510, 18}, 3351142, 11, "请输入诗句："}},
        {{"edit", g::kInputEdit, 0, g::kInputEditPoints, ""},
         {"edit", {10, 22, 380, 30}, 0, 16, ""}},
        {button("submit", g::kSubmitButton), {"submit", {400, 20, 50, 32}, 0, 11, "提交"}},
        {button("give up", g::kGiveUpButton), {"give up", {458, 20, 50, 32}, 0, 11, "放弃"}},
        {panel("commands", g::kCommandBar), {"commands", {20, 616, 510, 52}, 14478325, 0, ""}},
        {button("keyword", g::kKeywordButton), {"keyword", {14, 8, 90, 36}, 0, 10, "关键字"}},
        {button("theme", g::kThemeButton), {"theme", {112, 8, 90, 36}, 0, 10, "主题"}},
        {button("restart", g::kRestartButton), {"restart", {210, 8, 90, 36}, 0, 10, "重新开始"}},
        {button("source", g::kSwitchSourceButton), {"source", {308, 8, 90, 36}, 0, 10, "切换范围"}},
    };
    for (const auto& [actual, designed] : cases) {
        SCOPED_TRACE(designed.Name);
        EXPECT_EQ(actual.Geometry, designed.Geometry);
        EXPECT_EQ(actual.Color, designed.Color);
        EXPECT_EQ(actual.Points, designed.Points);
        EXPECT_STREQ(actual.Text, designed.Text);
    }
    // Bevels, borders, alignment and wrapping where they are not the defaults.
    EXPECT_EQ(g::kStatusPanel.Inner, TBevelCut::bvLowered);
    EXPECT_EQ(g::kStatusPanel.Outer, TBevelCut::bvRaised);
    EXPECT_EQ(g::kStatusPanel.BorderWidth, 1);
    EXPECT_EQ(g::kHistoryPanel.Inner, TBevelCut::bvLowered);
    EXPECT_EQ(g::kHistoryPanel.Outer, TBevelCut::bvRaised);
    EXPECT_EQ(g::kHistoryPanel.BorderWidth, 2);
    for (const g::TPanelLook* p : {&g::kTitlePanel, &g::kInputPanel, &g::kCommandBar}) {
        EXPECT_EQ(p->Inner, TBevelCut::bvNone);
        EXPECT_EQ(p->Outer, TBevelCut::bvNone);
        EXPECT_EQ(p->BorderWidth, 0);
    }
    EXPECT_EQ(g::kRuleBandColor, 15259072u);
    EXPECT_EQ(g::kRuleLabel.Alignment, kMiddle);
    EXPECT_EQ(g::kModeLabel.Alignment, kTopLeft);
    EXPECT_EQ(g::kScoreLabel.Alignment, kRight);
    for (const g::TLabelLook* l : {&g::kTitleLabel, &g::kSubtitleLabel, &g::kMessageLabel,
                                   &g::kRoundLabel, &g::kHistoryTitleLabel, &g::kPromptLabel}) {
        EXPECT_EQ(l->Alignment, kCentred) << l->Text;
    }
    for (const g::TLabelLook* l : {&g::kModeLabel, &g::kScoreLabel}) {
        EXPECT_TRUE(l->WordWrap) << l->Text;
    }
}

TEST(ScreenFonts, PointsAreSizedAtNinetySixDotsPerInch) {
    const std::pair<int, int> cases[] = {{8, 11},  {10, 13}, {11, 15}, {12, 16},
                                         {16, 21}, {18, 24}, {28, 37}};
    for (auto [points, pixels] : cases) {
        EXPECT_EQ(PointsToPixels(points), pixels) << points;
        EXPECT_EQ(ScreenFont(points).pixelSize(), pixels) << points;
    }
}

TEST(ScreenFonts, FaceResolvesToAnInstalledKaiFace) {
    const QStringList families = QFontDatabase::families();
    if (!families.contains("AR PL KaitiM GB") && !families.contains("AR PL UKai CN")) {
        FHL_MISSING() << "no Kai face installed (fonts-arphic-gkai00mp, fonts-arphic-ukai)";
    }
    const QString expected =
        families.contains("AR PL KaitiM GB") ? "AR PL KaitiM GB" : "AR PL UKai CN";
    EXPECT_EQ(QFontInfo(ScreenFont(12)).family(), expected);
    EXPECT_EQ(QFontInfo(ScreenFont(28, true)).family(), expected);
}

// Each control is created in the order of its table, every table after the one before;
// the rule band alone lies under the status panel, whose bottom edge covers its first row.
TEST_F(ScreenTest, ControlsAreCreatedInTheTablesOrder) {
    auto widgetChildren = [](QWidget* parent) {
        QList<QWidget*> list;
        for (QObject* child : parent->children()) {
            if (child->isWidgetType()) {
                list.append(static_cast<QWidget*>(child));
            }
        }
        return list;
    };
    const QList<QWidget*> onWindow = {
        w.Screen().pnlTopBorder,  w.Screen().pnlBottomBorder, w.Screen().FTitlePanel,
        w.Screen().FRuleLabel,    w.Screen().FStatusPanel,    w.Screen().FRoundLabel,
        w.Screen().FHistoryPanel, w.Screen().FInputPanel,     w.Screen().FCommandBar,
        w.Screen().FPoemDivider,  w.Screen().FPoemPanel,      w.Screen().FPoemToggle};
    EXPECT_EQ(widgetChildren(&w), onWindow);
    EXPECT_EQ(
        widgetChildren(w.Screen().FStatusPanel),
        (QList<QWidget*>{w.Screen().FModeLabel, w.Screen().FScoreLabel, w.Screen().FMessageLabel}));
    EXPECT_EQ(widgetChildren(w.Screen().FInputPanel),
              (QList<QWidget*>{w.Screen().FPromptLabel, w.Screen().FInputEdit,
                               w.Screen().FSubmitButton, w.Screen().FGiveUpButton}));
    EXPECT_EQ(widgetChildren(w.Screen().FCommandBar),
              (QList<QWidget*>{w.Screen().FKeywordButton, w.Screen().FThemeButton,
                               w.Screen().FRestartButton, w.Screen().FSwitchSourceButton}));
    EXPECT_EQ(widgetChildren(w.Screen().FPoemPanel),
              (QList<QWidget*>{w.Screen().FPoemTitleLabel, w.Screen().FPoemAuthorLabel,
                               w.Screen().FPoemRule, w.Screen().FPoemScrollBox}));
}

// Designed for 96 dpi: each fixed text fits its label on one line, whatever the display.
TEST_F(ScreenTest, EveryFixedTextFitsItsLabel) {
    const QLabel* labels[] = {w.Screen().FTitleLabel,         w.Screen().FSubtitleLabel,
                              w.Screen().FModeLabel,          w.Screen().FScoreLabel,
                              w.Screen().FHistoryTitleLabel,  w.Screen().FPromptLabel,
                              w.Screen().FSubmitLabel,        w.Screen().FGiveUpLabel,
                              w.Screen().FKeywordButtonLabel, w.Screen().FThemeButtonLabel,
                              w.Screen().FRestartButtonLabel, w.Screen().FSwitchSourceButtonLabel,
                              w.Screen().FPoemToggleLabel};
    for (const QLabel* label : labels) {
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width())
            << label->text().toStdString();
        EXPECT_LE(metrics.height(), label->height()) << label->text().toStdString();
    }
    // The tab's other caption; the message line and the edit are one line high.
    EXPECT_LE(QFontMetrics(w.Screen().FPoemToggleLabel->font()).horizontalAdvance(Q("隐")), 24);
    EXPECT_LE(QFontMetrics(w.Screen().FMessageLabel->font()).height(),
              w.Screen().FMessageLabel->height());
    EXPECT_LE(QFontMetrics(w.Screen().FInputEdit->font()).height(),
              w.Screen().FInputEdit->height());
}

TEST_F(ScreenTest, OnlyTheInputEditAndTheHistoryBoxTakeTheFocus) {
    QWidget* controls[] = {w.Screen().FTitlePanel,         w.Screen().FTitleLabel,
                           w.Screen().FSubtitleLabel,      w.Screen().FStatusPanel,
                           w.Screen().FModeLabel,          w.Screen().FScoreLabel,
                           w.Screen().FMessageLabel,       w.Screen().FRuleLabel,
                           w.Screen().FRoundLabel,         w.Screen().FHistoryPanel,
                           w.Screen().FHistoryTitleLabel,  w.Screen().FInputPanel,
                           w.Screen().FPromptLabel,        w.Screen().FSubmitButton,
                           w.Screen().FSubmitLabel,        w.Screen().FGiveUpButton,
                           w.Screen().FGiveUpLabel,        w.Screen().FCommandBar,
                           w.Screen().FKeywordButton,      w.Screen().FKeywordButtonLabel,
                           w.Screen().FThemeButton,        w.Screen().FThemeButtonLabel,
                           w.Screen().FRestartButton,      w.Screen().FRestartButtonLabel,
                           w.Screen().FSwitchSourceButton, w.Screen().FSwitchSourceButtonLabel,
                           w.Screen().FPoemDivider,        w.Screen().FPoemPanel,
                           w.Screen().FPoemTitleLabel,     w.Screen().FPoemAuthorLabel,
                           w.Screen().FPoemRule,           w.Screen().FPoemScrollBox,
                           w.Screen().FPoemTextLabel,      w.Screen().FPoemToggle,
                           w.Screen().FPoemToggleLabel};
    for (QWidget* control : controls) {
        EXPECT_EQ(control->focusPolicy(), Qt::NoFocus) << control->metaObject()->className();
    }
    EXPECT_NE(w.Screen().FInputEdit->focusPolicy() & Qt::ClickFocus, 0);
    EXPECT_NE(w.Screen().FHistoryMemo->focusPolicy() & Qt::ClickFocus, 0);
}

TEST_F(ScreenTest, HistoryBoxWrapsScrollsVerticallyAndIsReadOnly) {
    QPlainTextEdit* memo = w.Screen().FHistoryMemo;
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(memo->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(memo->toPlainText().isEmpty());

    Show();
    memo->setPlainText(QString(200, QChar(0x6708))); // one long line of 月
    memo->setFocus();
    QTest::keyClicks(memo, "abc");
    QTest::keyClick(memo, Qt::Key_Backspace);
    EXPECT_EQ(memo->toPlainText(), QString(200, QChar(0x6708)));                 // nothing typed in
    EXPECT_GT(memo->document()->documentLayout()->documentSize().height(), 1.0); // wrapped
    EXPECT_EQ(memo->blockCount(), 1);
    EXPECT_GT(memo->document()->firstBlock().layout()->lineCount(), 1);
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(memo->textCursor().selectedText().size(), 200); // selectable
}

TEST_F(ScreenTest, InputEditHasNoLengthLimitAndPassesKeysToItsHandler) {
    auto* edit = qobject_cast<TInputEdit*>(w.Screen().FInputEdit);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->OnKeyDown);
    const QString longText(40000, QChar(0x82B1));
    edit->setText(longText);
    EXPECT_EQ(edit->text(), longText);
}

// What the screen shows where controls meet, and what the window and application carry.
TEST_F(ScreenTest, EditBackgroundStatusEdgeWindowFontAndTitle) {
    Show();
    const QImage shown = w.grab().toImage();
    // The input box: the standard white edit background inside its frame.
    const QPoint insideEdit =
        w.Screen().FInputEdit->mapTo(&w, QPoint(w.Screen().FInputEdit->width() - 6, 15));
    EXPECT_EQ(shown.pixelColor(insideEdit), QColor(255, 255, 255));
    // Row 165 is the status panel's last row and the rule band's first: the panel's raised
    // outer bevel (shadow at the bottom) is drawn over the band.
    EXPECT_EQ(shown.pixelColor(200, 165), TPanel::ShadowColor());
    EXPECT_EQ(shown.pixelColor(200, 166), QColor(192, 213, 232));

    EXPECT_EQ(w.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(w.font().pixelSize(), 11);
    // The taskbar shows the window's caption, which is the game's title.
    EXPECT_EQ(w.windowTitle(), Q("汀墨诗词飞花令"));
}

// A key the handler sets to 0 never reaches the edit; other keys do, after the handler.
TEST(InputEdit, KeySetToZeroIsConsumed) {
    TInputEdit edit(nullptr);
    std::vector<quint16> seen;
    edit.OnKeyDown = [&](quint16& Key, Qt::KeyboardModifiers) {
        seen.push_back(Key);
        if (Key == 'X') {
            Key = 0;
        }
    };
    QTest::keyClicks(&edit, "axb");
    EXPECT_EQ(edit.text(), "ab");
    EXPECT_EQ(seen, (std::vector<quint16>{'A', 'X', 'B'}));
}

} // namespace
