#include "platform/desktop/Fonts.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

namespace tessaro {
namespace {

// How much ink a text leaves: the darkness of every pixel, summed.
qint64 inkOf(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    QImage canvas(metrics.horizontalAdvance(text) + 8, metrics.height() + 8,
                  QImage::Format_Grayscale8);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(4, 4 + metrics.ascent(), text);
    }
    qint64 ink = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        const uchar* line = canvas.constScanLine(y);
        for (int x = 0; x < canvas.width(); ++x)
            ink += 255 - line[x];
    }
    return ink;
}

// The alert's heading and the window's captions are bold at sizes from 11 to 96 pixels; a bold
// face that draws lighter than the regular one makes every one of them look regular.
TEST(DesignFontWeight, BoldDrawsHeavierThanRegularAtEverySizeWeUse) {
    platform::loadDesignFonts();
    const QString text = QStringLiteral("BREAK TIME! Next Rest: Idle Time:");
    for (const int size : {11, 16, 24, 32, 48, 64, 96}) {
        const qint64 regular = inkOf(platform::tahoma(size), text);
        const qint64 bold = inkOf(platform::tahoma(size, true), text);
        EXPECT_GT(bold, regular * 11 / 10)
            << size << " px: bold " << bold << ", regular " << regular;
    }
}

} // namespace
} // namespace tessaro
