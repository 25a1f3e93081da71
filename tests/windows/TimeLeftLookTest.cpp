/*
 * Renders the started window to an image and checks its pixels: bold captions centred on light
 * yellow, read-outs with lit segments inside a black margin, and a dark red separator when the
 * idle row shows. When Tahoma is found among the Wine fonts it is registered first and the caption
 * family is checked too. A copy of each image is saved when a folder is named in the environment.
 */
#include "controls/SevenSegmentLabel.h"
#include "TimeLeftTestSupport.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>

namespace tessaro {
namespace {

using testing::HookRecord;
using testing::SettingsFile;

// Background that setCountingColours(true) paints behind the captions.
const QColor kLightYellow(255, 255, 128);
// Pixel colour looked for inside a read-out to show lit segments.
const QColor kLit(213, 229, 229);

// The program registers the free Tahoma when the system has it; render with it likewise.
bool registerTahoma() {
    // Each font is added before the || is read, so both files get registered even after the first
    // succeeds; the result is true if either one was added.
    bool registered = false;
    for (const char16_t* file :
         {u"/usr/share/wine/fonts/tahoma.ttf", u"/usr/share/wine/fonts/tahomabd.ttf"}) {
        const QString path = QString::fromUtf16(file);
        if (QFile::exists(path))
            registered = QFontDatabase::addApplicationFont(path) >= 0 || registered;
    }
    return registered;
}

// The smallest rectangle around the pixels inside `area` that differ from `background`.
QRect inkBounds(const QImage& image, const QRect& area, const QColor& background) {
    // Starts as a null QRect; joining each differing pixel as a 1 by 1 rect gives the tight
    // bounds, and stays empty when nothing differs.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

bool contains(const QImage& image, const QRect& area, const QColor& colour) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

// Maps the part's origin into window coordinates so the rect indexes the pixels of the window's
// grab.
QRect areaOf(const QWidget* part, const QWidget* window) {
    return QRect(part->mapTo(window, QPoint(0, 0)), part->size());
}

// Saved for a person to look at when TESSARO_SCREENSHOT_DIR names a folder.
void keep(const QImage& image, const QString& name) {
    // Without the variable nothing is saved.
    const QString folder = qEnvironmentVariable("TESSARO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    // Four times larger, pixel for pixel, to judge the edges.
    image.scaled(image.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QDir(folder).filePath(name + QStringLiteral("-x4.png")));
}

struct LookCase {
    const char* lines;
    const char16_t* file;
    bool idleRow;
};

TEST(TimeLeftLook, CaptionsSitCentredOnLightYellowBesideLitReadouts) {
    const bool tahoma = registerTahoma();
    const LookCase cases[] = {
        {"ShowIdleTime=ON\n", u"tessaro-timeleft-idle-on", true},
        {"", u"tessaro-timeleft-idle-off", false},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.lines);
        SettingsFile file;
        file.write(c.lines);
        HookRecord record;
        auto timeLeft = testing::makeTimeLeft(file.ini(), record);
        testing::startUp(*timeLeft);
        timeLeft->setCountingColours(true);
        const QImage image = timeLeft->grab().toImage();
        keep(image, QString::fromUtf16(c.file));

        QList<const QLabel*> captions{timeLeft->workCaption};
        if (c.idleRow)
            captions << timeLeft->idleCaption;
        for (const QLabel* caption : captions) {
            const QRect area = areaOf(caption, timeLeft.get());
            ASSERT_TRUE(caption->isVisible());
            const QFontInfo font(caption->font());
            EXPECT_TRUE(font.bold());
            EXPECT_EQ(font.pixelSize(), 16);
            if (tahoma) {
                EXPECT_EQ(font.family(), QStringLiteral("Tahoma"));
            }
            EXPECT_EQ(image.pixelColor(area.topLeft()), kLightYellow);
            const QRect ink = inkBounds(image, area, kLightYellow);
            ASSERT_FALSE(ink.isEmpty()) << "the caption shows its text";
            // The gaps left and right of the ink may differ by at most 2 pixels, and the gaps
            // above and below by at most 3.
            EXPECT_LE(std::abs((ink.left() - area.left()) - (area.right() - ink.right())), 2)
                << "centred across";
            EXPECT_LE(std::abs((ink.top() - area.top()) - (area.bottom() - ink.bottom())), 3)
                << "centred down";
        }

        for (const SevenSegmentLabel* readout : {timeLeft->workReadout, timeLeft->idleReadout}) {
            // With the idle row hidden its read-out has nothing to check.
            if (readout == timeLeft->idleReadout && !c.idleRow)
                continue;
            const QRect area = areaOf(readout, timeLeft.get());
            EXPECT_TRUE(contains(image, area, kLit)) << "lit segments";
            // The pixel just above and left of the read-out belongs to the black holder.
            EXPECT_EQ(image.pixelColor(area.topLeft() - QPoint(1, 1)), QColor(Qt::black))
                << "black margin around the read-out";
        }

        if (c.idleRow) {
            const QRect strip = areaOf(timeLeft->separator, timeLeft.get());
            EXPECT_EQ(strip.height(), 2);
            EXPECT_EQ(image.pixelColor(strip.left(), strip.top()), QColor(128, 0, 0));
            EXPECT_EQ(image.pixelColor(strip.right(), strip.bottom()), QColor(128, 0, 0));
        }
    }
}

} // namespace
} // namespace tessaro
