/*
 * Draws four pictures at device pixel ratios 1, 1.5 and 2 and checks each result. Each pixmap must
 * carry the ratio it was asked for and be its nominal size scaled by that ratio and rounded. It
 * must also hold more than two distinct colours, so that a blank or single-colour pixmap fails.
 */
#include "windows/AboutPictures.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QSet>

namespace tessaro {
namespace {

TEST(AboutPicturesTest, ThePicturesAreDrawnSharpForThePixelDensity) {
    const struct {
        const char* name;
        QPixmap (*draw)(qreal);
        QSize size;
    } pictures[] = {
        {"logo", drawQuelimaLogo, QSize(344, 105)},
        {"cat", drawCat, QSize(320, 214)},
        {"arrow", drawMenuArrow, QSize(12, 12)},
        {"icon", applicationIcon, QSize(32, 32)},
    };
    for (const auto& picture : pictures) {
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(::testing::Message() << picture.name << " at " << ratio);
            const QPixmap pixmap = picture.draw(ratio);
            EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
            // Sizes are rounded, not truncated: the 105-pixel-high logo at 1.5 must be
            // qRound(157.5) = 158 pixels high.
            EXPECT_EQ(pixmap.size(), QSize(qRound(picture.size.width() * ratio),
                                           qRound(picture.size.height() * ratio)));
            // Something is drawn: more than a blank or a flat fill.
            const QImage image = pixmap.toImage();
            QSet<QRgb> colours;
            // Only pixels on even rows and columns are sampled, a quarter of the image, and the
            // distinct colours are counted from those alone.
            for (int y = 0; y < image.height(); y += 2)
                for (int x = 0; x < image.width(); x += 2)
                    colours.insert(image.pixel(x, y));
            EXPECT_GT(colours.size(), 2);
        }
    }
}

} // namespace
} // namespace tessaro
