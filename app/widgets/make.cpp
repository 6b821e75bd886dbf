// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/make.h"

#include "app/fonts.h"
#include "app/qtext.h"
#include "app/widgets/colors.h"

#include <QCursor>

TPanel* NewPanel(QWidget* parent, const QRect& geometry, const QColor& color, TBevelCut inner,
                 TBevelCut outer, int bevelWidth, int borderWidth) {
    auto* panel = new TPanel(parent);
    panel->setGeometry(geometry);
    panel->SetBevels(inner, outer, bevelWidth, borderWidth);
    SetControlColor(panel, color);
    return panel;
}

TLabel* NewLabel(QWidget* parent, const QRect& geometry, Qt::Alignment alignment, bool wordWrap,
                 const QFont& font, const QColor& fontColor, const std::string& textAnsi) {
    auto* label = new TLabel(parent);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    label->setWordWrap(wordWrap);
    label->SetTransparent(true);
    label->setFont(font);
    SetFontColor(label, fontColor);
    label->setText(AnsiToQString(textAnsi));
    return label;
}

TPanel* NewPanelButton(QWidget* parent, const QRect& geometry) {
    TPanel* button = NewPanel(parent, geometry, TColorToQColor(kPanelButtonColor),
                              TBevelCut::bvRaised, TBevelCut::bvLowered, 1, 0);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

TLabel* NewPanelButtonCaption(TPanel* button, int points, const std::string& captionAnsi) {
    TLabel* caption = NewLabel(button, QRect(0, 0, button->width(), button->height()),
                               Qt::AlignHCenter | Qt::AlignVCenter, false, ScreenFont(points, true),
                               TColorToQColor(kPanelCaptionColor), captionAnsi);
    caption->setCursor(Qt::PointingHandCursor);
    return caption;
}

void SetPanelButtonClick(TPanel* button, TLabel* caption, const std::function<void()>& onClick) {
    button->OnClick = onClick;
    caption->OnClick = onClick;
}
