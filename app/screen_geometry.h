// Where each control of the main screen's left column sits and how it looks: positions and
// sizes in pixels (relative to the parent), colours as TColor values (0x00BBGGRR), fonts in
// points of the screen face, texts in UTF-8. BuildScreen makes the controls from these.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/widgets/panel.h"

#include <QRect>
#include <cstdint>

namespace screen_geometry {

struct TPanelLook {
    QRect Geometry;
    uint32_t Color = 0;
    TBevelCut Inner = TBevelCut::bvNone;
    TBevelCut Outer = TBevelCut::bvNone;
    int BorderWidth = 0;
};

struct TLabelLook {
    QRect Geometry;
    Qt::Alignment Alignment;
    bool WordWrap = false;
    int Points = 0;
    bool Bold = false;
    uint32_t FontColor = 0;
    const char* Text = "";
};

// A panel button: the panel, and its caption filling it.
struct TButtonLook {
    QRect Geometry;
    int Points = 0;
    const char* Caption = "";
};

inline constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignTop;
inline constexpr Qt::Alignment kCentredMiddle = Qt::AlignHCenter | Qt::AlignVCenter;
inline constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignTop;
inline constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTop;

// Title area
inline constexpr TPanelLook kTitlePanel{{20, 10, 510, 85}, 14478325};
inline constexpr TLabelLook kTitleLabel{{0, 8, 510, 45}, kCentred,        false, 28, true,
                                        1579147,         "汀墨诗词飞花令"};
inline constexpr TLabelLook kSubtitleLabel{{0, 55, 510, 22}, kCentred,           false, 12, false,
                                           3351142,          "ǎ古典诗词·飞花令à"};

// Status panel
inline constexpr TPanelLook kStatusPanel{
    {20, 102, 510, 64}, 13950443, TBevelCut::bvLowered, TBevelCut::bvRaised, 1};
inline constexpr TLabelLook kModeLabel{{15, 4, 230, 36}, kLeft, true, 12, true, 7740,
                                       "模式：单人练习"};
inline constexpr TLabelLook kScoreLabel{{360, 4, 135, 36}, kRight, true, 12, true, 7740, "得分: 0"};
inline constexpr TLabelLook kMessageLabel{{15, 40, 480, 18}, kCentred, false, 11, true, 7740, ""};

// The rule band (opaque) and the round line
inline constexpr TLabelLook kRuleLabel{
    {20, 165, 510, 42}, kCentredMiddle, false, 18, true, 9127187, ""};
inline constexpr uint32_t kRuleBandColor = 15259072;
inline constexpr TLabelLook kRoundLabel{
    {20, 212, 510, 24}, kCentred, false, 12, false, 3351142, ""};

// History panel; the box fills it below the title, 10 pixels in from the sides and bottom.
inline constexpr TPanelLook kHistoryPanel{
    {20, 242, 510, 300}, 16117992, TBevelCut::bvLowered, TBevelCut::bvRaised, 2};
inline constexpr TLabelLook kHistoryTitleLabel{{0, 4, 510, 20}, kCentred,        false, 12, true,
                                               1579147,         "飞花令历史记录"};
inline constexpr QRect kHistoryMemo{10, 28, 490, 262};
inline constexpr int kHistoryMemoPoints = 12;
inline constexpr uint32_t kHistoryMemoFontColor = 7740;

// Input area
inline constexpr TPanelLook kInputPanel{{20, 550, 510, 56}, 14478325};
inline constexpr TLabelLook kPromptLabel{{0, 0, 510, 18}, kCentred, false,         11,
                                         false,           3351142,  "请输入诗句："};
inline constexpr QRect kInputEdit{10, 22, 380, 30};
inline constexpr int kInputEditPoints = 16;
inline constexpr TButtonLook kSubmitButton{{400, 20, 50, 32}, 11, "提交"};
inline constexpr TButtonLook kGiveUpButton{{458, 20, 50, 32}, 11, "放弃"};

// Command bar: four buttons 90 wide with gaps of 8
inline constexpr TPanelLook kCommandBar{{20, 616, 510, 52}, 14478325};
inline constexpr TButtonLook kKeywordButton{{14, 8, 90, 36}, 10, "关键字"};
inline constexpr TButtonLook kThemeButton{{112, 8, 90, 36}, 10, "主题"};
inline constexpr TButtonLook kRestartButton{{210, 8, 90, 36}, 10, "重新开始"};
inline constexpr TButtonLook kSwitchSourceButton{{308, 8, 90, 36}, 10, "切换范围"};

} // namespace screen_geometry
