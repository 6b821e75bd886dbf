// The window's background picture, frame and corner marks.
#include "app/uMain.h"

#include <QPainter>

void TfrmMain::FormPaint(QObject* /*Sender*/) {
    QPainter canvas(this);
    const int W = width();
    const int H = height();
    if (FBackground && !FBackground->isNull()) {
        canvas.drawImage(QRect(0, 0, W, H), *FBackground);
    }
    canvas.setPen(QPen(QColor(150, 56, 92), 1));
    canvas.setBrush(Qt::NoBrush);
    // Outline over columns 4..W-5 and rows 4..H-5.
    canvas.drawRect(4, 4, W - 9, H - 9);

    canvas.setPen(QPen(QColor(105, 40, 68), 2));
    const QLine arms[] = {
        {8, 8, 8, 28},
        {8, 8, 28, 8},
        {W - 9, 8, W - 9, 28},
        {W - 9, 8, W - 29, 8},
        {8, H - 9, 8, H - 29},
        {8, H - 9, 28, H - 9},
        {W - 9, H - 9, W - 9, H - 29},
        {W - 9, H - 9, W - 29, H - 9},
    };
    for (const QLine& arm : arms) {
        canvas.drawLine(arm);
    }
}
