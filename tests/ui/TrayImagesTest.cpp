#include "ui/TrayImages.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <QColor>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace tessaro {
namespace {

QImage straight(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The share of pixels that are at least half opaque.
double opaqueShare(const QImage& image) {
    const QImage pixels = straight(image);
    int opaque = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            opaque += qAlpha(pixels.pixel(x, y)) >= 128 ? 1 : 0;
        }
    }
    return double(opaque) / (pixels.width() * pixels.height());
}

// The mean difference of two images of one size over all four channels, from 0 to 1.
double difference(const QImage& a, const QImage& b) {
    const QImage pa = straight(a);
    const QImage pb = straight(b);
    double sum = 0;
    for (int y = 0; y < pa.height(); ++y) {
        for (int x = 0; x < pa.width(); ++x) {
            const QRgb ca = pa.pixel(x, y);
            const QRgb cb = pb.pixel(x, y);
            sum += std::abs(qRed(ca) - qRed(cb)) + std::abs(qGreen(ca) - qGreen(cb)) +
                   std::abs(qBlue(ca) - qBlue(cb)) + std::abs(qAlpha(ca) - qAlpha(cb));
        }
    }
    return sum / (pa.width() * pa.height() * 4 * 255.0);
}

// The share of pixels where two images of one size differ by more than a quarter of the range
// in some channel: what a person would see as a different pixel.
double differingShare(const QImage& a, const QImage& b) {
    const QImage pa = straight(a);
    const QImage pb = straight(b);
    int differing = 0;
    for (int y = 0; y < pa.height(); ++y) {
        for (int x = 0; x < pa.width(); ++x) {
            const QRgb ca = pa.pixel(x, y);
            const QRgb cb = pb.pixel(x, y);
            const int most =
                std::max({std::abs(qRed(ca) - qRed(cb)), std::abs(qGreen(ca) - qGreen(cb)),
                          std::abs(qBlue(ca) - qBlue(cb)), std::abs(qAlpha(ca) - qAlpha(cb))});
            differing += most > 64 ? 1 : 0;
        }
    }
    return double(differing) / (pa.width() * pa.height());
}

bool isStrongRed(const QColor& color) {
    const int hue = color.hsvHue();
    return color.alpha() >= 200 && color.hsvSaturation() >= 150 && color.value() >= 150 &&
           (hue <= 12 || hue >= 348);
}

struct Colours {
    int strongRed = 0;
    double meanSaturationBesidesRed = 0;
    double meanHueOfSaturated = 0;
};

// Colours of the opaque pixels; the hue mean is taken only over the clearly coloured ones and
// assumes they do not wrap around red.
Colours colours(const QImage& image) {
    const QImage pixels = straight(image);
    Colours result;
    double saturation = 0;
    int counted = 0;
    double hue = 0;
    int coloured = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QColor color = QColor::fromRgba(pixels.pixel(x, y));
            if (color.alpha() < 200) {
                continue;
            }
            if (isStrongRed(color)) {
                ++result.strongRed;
                continue;
            }
            saturation += color.hsvSaturation();
            ++counted;
            if (color.hsvSaturation() >= 100 && color.hsvHue() >= 0) {
                hue += color.hsvHue();
                ++coloured;
            }
        }
    }
    result.meanSaturationBesidesRed = counted ? saturation / counted : 0;
    result.meanHueOfSaturated = coloured ? hue / coloured : -1;
    return result;
}

TEST(TrayImages, ImageListIndexesAndNames) {
    struct Expected {
        TrayImage image;
        int index;
        const char16_t* name;
    };
    const Expected expected[] = {
        {TrayImage::bell, 0, u"bell"},
        {TrayImage::bellDisabled, 1, u"belldisabled"},
        {TrayImage::exit, 2, u"exit"},
        {TrayImage::help, 3, u"help"},
        {TrayImage::feedback, 5, u"feedback"},
        {TrayImage::flag, 6, u"flag"},
        {TrayImage::about, 7, u"about"},
        {TrayImage::settings, 53, u"settings"},
        {TrayImage::timeReset, 57, u"time-reset"},
    };
    for (const Expected& e : expected) {
        const QString name = QString::fromUtf16(e.name);
        EXPECT_EQ(trayImageIndex(e.image), e.index) << name.toStdString();
        EXPECT_EQ(trayImageName(e.image), name);
        EXPECT_EQ(trayImageAt(e.index), e.image) << e.index;
    }
    // Places in the image list that hold no drawn image.
    for (const int index : {-1, 4, 8, 52, 54, 58}) {
        EXPECT_FALSE(trayImageAt(index).has_value()) << index;
    }
}

TEST(TrayImages, EveryImageIsAShapeOnATransparentSquare) {
    for (const TrayImage image : kAllTrayImages) {
        for (const int size : {16, 22, 24, 48, 64}) {
            const std::string what =
                trayImageName(image).toStdString() + " at " + std::to_string(size);
            const QImage drawn = drawTrayImage(image, size);
            ASSERT_EQ(drawn.size(), QSize(size, size)) << what;
            ASSERT_TRUE(drawn.hasAlphaChannel()) << what;
            const double share = opaqueShare(drawn);
            EXPECT_GT(share, 0.2) << what;
            EXPECT_LT(share, 0.8) << what;

            // A block at each corner, size / 16 pixels square, stays fully transparent.
            const QImage pixels = straight(drawn);
            const int block = size / 16;
            for (const int cornerX : {0, size - block}) {
                for (const int cornerY : {0, size - block}) {
                    for (int y = cornerY; y < cornerY + block; ++y) {
                        for (int x = cornerX; x < cornerX + block; ++x) {
                            EXPECT_EQ(qAlpha(pixels.pixel(x, y)), 0)
                                << what << " pixel " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(TrayImages, HighDensityImageHasMorePixelsAndTheSameDrawing) {
    const QImage doubled = drawTrayImage(TrayImage::bell, 16, 2);
    EXPECT_EQ(doubled.size(), QSize(32, 32));
    EXPECT_DOUBLE_EQ(doubled.devicePixelRatio(), 2.0);
    QImage plain32 = drawTrayImage(TrayImage::bell, 32);
    plain32.setDevicePixelRatio(2);
    EXPECT_EQ(doubled, plain32);
}

TEST(TrayImages, DifferentImagesLookDifferent) {
    for (const int size : {16, 48}) {
        for (const TrayImage a : kAllTrayImages) {
            for (const TrayImage b : kAllTrayImages) {
                if (a >= b) {
                    continue;
                }
                EXPECT_GT(differingShare(drawTrayImage(a, size), drawTrayImage(b, size)), 0.05)
                    << trayImageName(a).toStdString() << " and " << trayImageName(b).toStdString()
                    << " at " << size;
            }
        }
    }
}

TEST(TrayImages, BellIsAmberAndTheDisabledBellIsGreyWithARedStrike) {
    for (const int size : {16, 22, 48}) {
        const Colours on = colours(drawTrayImage(TrayImage::bell, size));
        const Colours off = colours(drawTrayImage(TrayImage::bellDisabled, size));
        EXPECT_EQ(on.strongRed, 0) << size;
        EXPECT_GE(on.meanHueOfSaturated, 30) << size;
        EXPECT_LE(on.meanHueOfSaturated, 50) << size;
        EXPECT_GT(on.meanSaturationBesidesRed, 130) << size;

        // The strike must be more than a speck: at least a pixel wide along most of a diagonal.
        EXPECT_GE(off.strongRed, size / 2) << size;
        EXPECT_LT(off.meanSaturationBesidesRed, 40) << size;
    }
}

// The tray icon sits on light and dark panels; a dark outline and a light body keep the bell
// visible on both even at the smallest size.
TEST(TrayImages, SmallBellHasDarkAndLightParts) {
    const QImage pixels = straight(drawTrayImage(TrayImage::bell, 16));
    int dark = 0;
    int light = 0;
    int opaque = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QColor color = QColor::fromRgba(pixels.pixel(x, y));
            if (color.alpha() < 200) {
                continue;
            }
            ++opaque;
            dark += color.lightness() < 90 ? 1 : 0;
            light += color.lightness() > 140 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, opaque / 5);
    EXPECT_GT(light, opaque / 5);
}

// Shapes are snapped to whole pixels measured from the centre, so symmetric images stay
// mirror images of themselves at sizes that are not multiples of 16, and flat areas end in hard
// edges instead of half-covered pixels.
TEST(TrayImages, SymmetricImagesStaySymmetricAndCrisp) {
    for (const int size : {16, 22, 24, 32, 48}) {
        for (const TrayImage image : {TrayImage::about, TrayImage::settings}) {
            const QImage drawn = straight(drawTrayImage(image, size));
            EXPECT_LT(difference(drawn, drawn.mirrored(true, false)), 0.002)
                << trayImageName(image).toStdString() << " at " << size;
        }
    }
    // The outline lies inside the disc's edge, which falls on a pixel boundary: the first
    // pixel of the middle row is empty and the next one fully covered.
    for (const int size : {16, 32, 48}) {
        const QImage disc = straight(drawTrayImage(TrayImage::about, size));
        const int outline = std::max(1, int(std::lround(size / 16.0 * 0.7)));
        const int left = size / 16;
        EXPECT_EQ(qAlpha(disc.pixel(left - 1, size / 2)), 0) << size;
        for (int x = left; x < left + outline; ++x) {
            const QColor edge = QColor::fromRgba(disc.pixel(x, size / 2));
            EXPECT_GE(edge.alpha(), 235) << size;
            EXPECT_LT(edge.lightness(), 100) << size;
        }
        EXPECT_GT(QColor::fromRgba(disc.pixel(left + outline, size / 2)).lightness(), 100) << size;
    }
    // The stem of the "i" at 16 pixels: two columns of pure white, edges on pixel boundaries.
    const QImage about = straight(drawTrayImage(TrayImage::about, 16));
    for (int y = 8; y <= 11; ++y) {
        EXPECT_EQ(about.pixel(7, y), qRgba(255, 255, 255, 255)) << y;
        EXPECT_EQ(about.pixel(8, y), qRgba(255, 255, 255, 255)) << y;
        EXPECT_NE(about.pixel(6, y), qRgba(255, 255, 255, 255)) << y;
        EXPECT_NE(about.pixel(9, y), qRgba(255, 255, 255, 255)) << y;
    }
}

// The icon must hold every panel size as drawn, not scaled from a neighbour, which would blur it.
TEST(TrayImages, IconHoldsEachCommonSizeAsDrawn) {
    ASSERT_NE(qobject_cast<QGuiApplication*>(QCoreApplication::instance()), nullptr)
        << "icons need a GUI application: this test binary must run with a widgets main";
    const QIcon icon = trayIcon(TrayImage::bellDisabled);
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QImage fromIcon = icon.pixmap(QSize(size, size), 1.0).toImage();
        fromIcon.setDevicePixelRatio(1);
        EXPECT_EQ(straight(fromIcon), straight(drawTrayImage(TrayImage::bellDisabled, size)))
            << size;
    }
}

// The application icon's scalable drawing is the tray's bell: rendered at the size it was laid
// out for, it matches the drawn image but for the smoothing of the edges (which at small sizes
// differs by a pixel here and there, so the check uses the installed size).
TEST(TrayImages, TheScalableBellMatchesTheDrawnOne) {
    const int size = 256;
    QSvgRenderer renderer(bellSvg(size));
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, size, size));
    QImage rendered(size, size, QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    {
        QPainter painter(&rendered);
        renderer.render(&painter);
    }
    const QImage drawn = drawTrayImage(TrayImage::bell, size);
    EXPECT_GT(opaqueShare(rendered), 0.3);
    EXPECT_LT(differingShare(rendered, drawn), 0.01);
    EXPECT_LT(difference(rendered, drawn), 0.005);
    EXPECT_EQ(bellSvg(), bellSvg()) << "the same build must write the same file";
}

} // namespace
} // namespace tessaro
