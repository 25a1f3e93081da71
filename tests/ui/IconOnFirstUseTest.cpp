#include "ui/IconOnFirstUse.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace tessaro {
namespace {

// Three sizes in three colours, with a mark in one corner: a pixmap taken from the wrong
// size, scaled the wrong way or flipped shows.
QIcon threeSizes() {
    QIcon icon;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    int index = 0;
    for (const int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(colours[index++]);
        QPainter painter(&pixmap);
        painter.fillRect(0, 0, size / 4, size / 4, Qt::black);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QImage pixels(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(IconOnFirstUse, MakesNothingUntilAPictureIsWantedAndThenOnceForEveryCopy) {
    int made = 0;
    const QIcon icon = iconOnFirstUse([&made] {
        ++made;
        return threeSizes();
    });
    QIcon copy = icon;
    // What showing a tray icon and handing icons to menu items ask.
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(copy.isNull());
    EXPECT_TRUE(icon.name().isEmpty());
    EXPECT_EQ(made, 0);

    EXPECT_EQ(icon.pixmap(16).size(), QSize(16, 16));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(copy.availableSizes().size(), 3);
    // A change to a copy gives it an engine of its own, which still shares the made icon.
    copy.addPixmap(QPixmap(8, 8));
    EXPECT_EQ(copy.pixmap(64).size(), QSize(64, 64));
    EXPECT_EQ(made, 1);
}

TEST(IconOnFirstUse, AnswersAsTheIconItMadeWould) {
    const QIcon made = iconOnFirstUse(threeSizes);
    const QIcon reference = threeSizes();
    EXPECT_EQ(made.availableSizes(), reference.availableSizes());
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
        for (const int size : {8, 16, 20, 32, 40, 64, 100}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", size " << size);
            EXPECT_EQ(made.actualSize(QSize(size, size), mode),
                      reference.actualSize(QSize(size, size), mode));
            EXPECT_EQ(pixels(made.pixmap(size, mode)), pixels(reference.pixmap(size, mode)));
            const QPixmap sharp = made.pixmap(QSize(size, size), 2.0, mode);
            const QPixmap sharpReference = reference.pixmap(QSize(size, size), 2.0, mode);
            EXPECT_EQ(sharp.devicePixelRatio(), sharpReference.devicePixelRatio());
            EXPECT_EQ(pixels(sharp), pixels(sharpReference));

            QImage painted(size + 6, size + 2, QImage::Format_ARGB32);
            QImage paintedReference = painted;
            for (auto [icon, target] :
                 {std::pair{&made, &painted}, {&reference, &paintedReference}}) {
                target->fill(Qt::white);
                QPainter painter(target);
                icon->paint(&painter, QRect(1, 1, size + 4, size), Qt::AlignCenter, mode);
            }
            EXPECT_EQ(painted, paintedReference);
        }
    }
}

} // namespace
} // namespace tessaro
