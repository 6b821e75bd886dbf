// Every control after BuildScreen: parent, geometry, colours, caption, alignment and font.
#include "screen_window.h"

#include "app/fonts.h"
#include "app/widgets/colors.h"
#include "app/widgets/input_edit.h"
#include "app/widgets/label.h"
#include "app/widgets/panel.h"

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

const TControlRow kRows[] = {
    // Title area
    {.Name = "FTitlePanel",
     .Kind = TKind::Panel,
     .Control = FIELD(FTitlePanel),
     .Geometry = {20, 10, 510, 85},
     .Color = 14478325},
    {.Name = "FTitleLabel",
     .Kind = TKind::Label,
     .Control = FIELD(FTitleLabel),
     .Parent = FIELD(FTitlePanel),
     .Geometry = {0, 8, 510, 45},
     .Text = "汀墨诗词飞花令",
     .Alignment = kCentred,
     .Points = 28,
     .Bold = true,
     .FontColor = 1579147},
    {.Name = "FSubtitleLabel",
     .Kind = TKind::Label,
     .Control = FIELD(FSubtitleLabel),
     .Parent = FIELD(FTitlePanel),
     .Geometry = {0, 55, 510, 22},
     .Text = "ǎ古典诗词·飞花令à",
     .Alignment = kCentred,
     .Points = 12,
     .FontColor = 3351142},
    // Status panel
    {.Name = "FStatusPanel",
     .Kind = TKind::Panel,
     .Control = FIELD(FStatusPanel),
     .Geometry = {20, 102, 510, 64},
     .Color = 13950443,
     .Inner = TBevelCut::bvLowered,
     .Outer = TBevelCut::bvRaised,
     .BorderWidth = 1},
    {.Name = "FModeLabel",
     .Kind = TKind::Label,
     .Control = FIELD(FModeLabel),
     .Parent = FIELD(FStatusPanel),
     .Geometry = {15, 4, 230, 36},
     .Text = "模式：单人练习",
     .WordWrap = true,
     .Points = 12,
     .Bold = true,
     .FontColor = 7740},
    {.Name = "FScoreLabel",
     .Kind = TKind::Label,
     .Control = FIELD(FScoreLabel),
     .Parent = FIELD(FStatusPanel),
     .Geometry = {360, 4, 135, 36},
     .Text = "得分: 0",
     .Alignment = kRight,
     .WordWrap = true,
     .Points = 12,
     .Bold = true,
     .FontColor = 7740},
    {.Name = "FMessageLabel",
     .Kind = TKind::Label,
     .Control = FIELD(FMessageLabel),
     .Parent = FIELD(FStatusPanel),
     .Geometry = {15, 40, 480, 18},
     .Text = "",
     .Alignment = kCentred,
     .Points = 11,
     .Bold = true,
     .FontColor = 7740},
    // Rule and round labels
    {.Name = "FRuleLabel",
     .Kind = TKind::Label,
     .Control = FIELD(FRuleLabel),
     .Geometry = {20, 165, 510, 42},
     .Color = 15259072,
     .Text = "",
     .Alignment = kMiddle,
     .Points = 18,
     .Bold = true,
     .FontColor = 9127187},
    {.Name = "FRoundLabel",
     .Kind = TKind::Label,
     .Control = FIELD(FRoundLabel),
     .Geometry = {20, 212, 510, 24},
     .Text = "",
     .Alignment = kCentred,
     .Points = 12,
     .FontColor = 3351142},
    // History panel
    {.Name = "FHistoryPanel",
     .Kind = TKind::Panel,
     .Control = FIELD(FHistoryPanel),
     .Geometry = {20, 242, 510, 300},
     .Color = 16117992,
     .Inner = TBevelCut::bvLowered,
     .Outer = TBevelCut::bvRaised,
     .BorderWidth = 2},
    {.Name = "FHistoryTitleLabel",
     .Kind = TKind::Label,
     .Control = FIELD(FHistoryTitleLabel),
     .Parent = FIELD(FHistoryPanel),
     .Geometry = {0, 4, 510, 20},
     .Text = "飞花令历史记录",
     .Alignment = kCentred,
     .Points = 12,
     .Bold = true,
     .FontColor = 1579147},
    {.Name = "FHistoryMemo",
     .Kind = TKind::Memo,
     .Control = FIELD(FHistoryMemo),
     .Parent = FIELD(FHistoryPanel),
     .Geometry = {10, 28, 490, 262},
     .Color = 16117992,
     .Points = 12,
     .FontColor = 7740},
    // Input area
    {.Name = "FInputPanel",
     .Kind = TKind::Panel,
     .Control = FIELD(FInputPanel),
     .Geometry = {20, 550, 510, 56},
     .Color = 14478325},
    {.Name = "FPromptLabel",
     .Kind = TKind::Label,
     .Control = FIELD(FPromptLabel),
     .Parent = FIELD(FInputPanel),
     .Geometry = {0, 0, 510, 18},
     .Text = "请输入诗句：",
     .Alignment = kCentred,
     .Points = 11,
     .FontColor = 3351142},
    {.Name = "FInputEdit",
     .Kind = TKind::Edit,
     .Control = FIELD(FInputEdit),
     .Parent = FIELD(FInputPanel),
     .Geometry = {10, 22, 380, 30},
     .Points = 16},
    Button("FSubmitButton", FIELD(FSubmitButton), FIELD(FInputPanel), {400, 20, 50, 32}),
    Caption("FSubmitLabel", FIELD(FSubmitLabel), FIELD(FSubmitButton), {50, 32}, "提交", 11),
    Button("FGiveUpButton", FIELD(FGiveUpButton), FIELD(FInputPanel), {458, 20, 50, 32}),
    Caption("FGiveUpLabel", FIELD(FGiveUpLabel), FIELD(FGiveUpButton), {50, 32}, "放弃", 11),
    // Command bar
    {.Name = "FCommandBar",
     .Kind = TKind::Panel,
     .Control = FIELD(FCommandBar),
     .Geometry = {20, 616, 510, 52},
     .Color = 14478325},
    Button("FKeywordButton", FIELD(FKeywordButton), FIELD(FCommandBar), {14, 8, 90, 36}),
    Caption("FKeywordButtonLabel", FIELD(FKeywordButtonLabel), FIELD(FKeywordButton), {90, 36},
            "关键字", 10),
    Button("FThemeButton", FIELD(FThemeButton), FIELD(FCommandBar), {112, 8, 90, 36}),
    Caption("FThemeButtonLabel", FIELD(FThemeButtonLabel), FIELD(FThemeButton), {90, 36}, "主题",
            10),
    Button("FRestartButton", FIELD(FRestartButton), FIELD(FCommandBar), {210, 8, 90, 36}),
    Caption("FRestartButtonLabel", FIELD(FRestartButtonLabel), FIELD(FRestartButton), {90, 36},
            "重新开始", 10),
    Button("FSwitchSourceButton", FIELD(FSwitchSourceButton), FIELD(FCommandBar), {308, 8, 90, 36}),
    Caption("FSwitchSourceButtonLabel", FIELD(FSwitchSourceButtonLabel), FIELD(FSwitchSourceButton),
            {90, 36}, "切换范围", 10),
    // Poem panel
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

INSTANTIATE_TEST_SUITE_P(AfterBuildScreen, ControlTable, testing::ValuesIn(kRows),
                         [](const auto& p) { return std::string(p.param.Name); });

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
        GTEST_SKIP() << "no Kai face installed (fonts-arphic-gkai00mp, fonts-arphic-ukai)";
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
