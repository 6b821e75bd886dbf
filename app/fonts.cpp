// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fonts.h"

#include <QString>
#include <QStringList>
#include <cmath>

int PointsToPixels(int points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

void RegisterScreenFace() {
    static const bool registered = [] {
        QFont::insertSubstitutions(
            QString::fromUtf8(kScreenFaceUtf8),
            {QStringLiteral("AR PL KaitiM GB"), QStringLiteral("AR PL UKai CN")});
        return true;
    }();
    (void)registered;
}

QFont ScreenFont(int points, bool bold) {
    RegisterScreenFace();
    QFont font(QString::fromUtf8(kScreenFaceUtf8));
    font.setPixelSize(PointsToPixels(points));
    font.setBold(bold);
    return font;
}

QFont WindowDefaultFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}
