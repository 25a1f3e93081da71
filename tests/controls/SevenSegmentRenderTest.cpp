/*
 * Renders the seven-segment label into images and checks them pixel by pixel, using three pure
 * colours so that each pixel reads as background, lit, unlit or something else. A fixture shows
 * the label in a window and sets the colours. It lays out a cell count, width and text and forces
 * a full redraw before each grab. Results are compared with probe points, with rectangles filled
 * independently, and with slanted outlines filled by a point-in-polygon test of their own. Further
 * tests cover all-off, clock digits, text that is too long or short, letter case, transparency, a
 * resize without relayout, and tiny sizes that must log no warnings.
 */
#include "controls/SegmentCharset.h"
#include "controls/SevenSegmentLabel.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <QImage>
#include <string>
#include <vector>

namespace tessaro {
namespace {

// Pure primaries, so blended or anti-aliased pixels read as '?' rather than passing as one of the
// three.
const QColor kBackground(0, 0, 255);
const QColor kOn(255, 0, 0);
const QColor kOff(0, 255, 0);

// 'B' background, '#' lit, 'o' unlit, '?' anything else.
char shade(const QImage& image, int x, int y) {
    const QColor c = image.pixelColor(x, y);
    return c == kBackground ? 'B' : c == kOn ? '#' : c == kOff ? 'o' : '?';
}

struct Probe {
    int x;
    int y;
    char expected;
    const char* what;
};

void expectProbes(const QImage& image, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
        EXPECT_EQ(shade(image, p.x, p.y), p.expected) << p.what << " at " << p.x << "," << p.y;
    }
}

// Cells 29 pixels wide and 41 high, as in the read-out's default layout: each cell has the
// outlines of the worked example (top bar y 0..3, middle bar y 19..22, colon dots at x L+10,
// y 8 and 26, decimal point at y 34) shifted by 29 per cell. The read-out sits in a shown
// window as in the program: grabbing a never-shown widget sends it a resize every time.
class SevenSegmentRender : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        label.setColor(kBackground);
        label.setColorOn(kOn);
        label.setColorOff(kOff);
    }
    // setNeedsRedraw(true) makes the next grab paint every cell from scratch rather than only the
    // cells whose character changed.
    void layOut(int digits, int width, const QString& text) {
        label.setDigitCount(digits);
        label.resize(width, 41);
        label.setText(text);
        label.setNeedsRedraw(true);
    }
    // Converted to 32-bit RGB, so pixelColor and image equality do not depend on the format the
    // grab returns.
    QImage render() { return label.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage renderText(const QString& text) {
        label.setText(text);
        return render();
    }

    QWidget window;
    // Declared after window, so it is constructed after its parent and destroyed before it, as
    // members follow declaration order.
    SevenSegmentLabel label{&window};
};

TEST_F(SevenSegmentRender, ClockTextLightsDigitsAndTheColonCell) {
    // Six cells of 29 in 177 pixels: cell 3 holds ':' from x 87, so its probes at 97 to 110 are
    // offsets 10 to 23, and the last cell starts at 145.
    layOut(6, 177, QStringLiteral("000:00"));
    const QImage image = render();
    ASSERT_EQ(image.size(), QSize(177, 41));
    // The right and bottom of an outline are exclusive: bar b's outline reaches x 25 and bar d's
    // reaches y 40, yet those pixels stay background. The round dot leaves out its top-left corner
    // pixel, as the first inscribed-circle row starts at column 1.
    expectProbes(image, {
                            {12, 1, '#', "0: a"},
                            {23, 10, '#', "0: b"},
                            {23, 30, '#', "0: c"},
                            {12, 38, '#', "0: d"},
                            {1, 30, '#', "0: e"},
                            {1, 10, '#', "0: f"},
                            {12, 20, 'o', "0: g"},
                            {13, 11, 'B', "0: no upper colon dot"},
                            {13, 29, 'B', "0: no lower colon dot"},
                            {13, 35, 'B', "0: no decimal point"},
                            {25, 10, 'B', "0: right boundary of b is not painted"},
                            {12, 40, 'B', "0: bottom boundary of d is not painted"},
                            {27, 20, 'B', "0: gap before the next cell"},
                            {0, 0, 'B', "0: corner"},
                            {99, 1, 'o', ":: a"},
                            {99, 20, 'o', ":: g"},
                            {110, 10, 'o', ":: b"},
                            {100, 11, '#', ":: upper dot"},
                            {100, 29, '#', ":: lower dot"},
                            {97, 8, 'B', ":: upper dot is round, corner left out"},
                            {98, 8, '#', ":: upper dot top row"},
                            {97, 9, '#', ":: upper dot second row"},
                            {100, 35, 'B', ":: no decimal point"},
                            {157, 1, '#', "last 0: a"},
                            {157, 20, 'o', "last 0: g"},
                            {175, 20, 'B', "pixels after the last cell"},
                        });
}

// Filled half-open rectangles, written independently of the outlines: a filled bar from x
// to x + T covers exactly T columns.
void fill(QImage& image, int x0, int y0, int x1, int y1, const QColor& colour) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            image.setPixelColor(x, y, colour);
        }
    }
}

// The Rectangle worked example as half-open spans with thickness 3; bars f and b end at the middle
// bar's top, y 19, and e and c start at its bottom, y 22.
void fillRectangleBars(QImage& image, int L, const QColor& colour) {
    fill(image, L + 3, 0, L + 22, 3, colour);    // a
    fill(image, L + 22, 3, L + 25, 19, colour);  // b
    fill(image, L + 22, 22, L + 25, 37, colour); // c
    fill(image, L + 3, 37, L + 22, 40, colour);  // d
    fill(image, L, 22, L + 3, 37, colour);       // e
    fill(image, L, 3, L + 3, 19, colour);        // f
    fill(image, L + 3, 19, L + 22, 22, colour);  // g
}

TEST_F(SevenSegmentRender, RectangleBarsAndDotsCoverExactlyTheirRectangles) {
    label.setSegmentShape(SegmentShape::Rectangle);
    // Cell 0 lights all seven bars, cell 1 only its decimal point, and cell 2 its two colon dots,
    // which in this shape are full 6-by-6 squares with no corner left out.
    layOut(3, 87, QStringLiteral("8.:"));
    const QImage image = render();

    QImage expected(87, 41, QImage::Format_RGB32);
    expected.fill(kBackground);
    fillRectangleBars(expected, 0, kOn);
    fillRectangleBars(expected, 29, kOff);
    fillRectangleBars(expected, 58, kOff);
    fill(expected, 29 + 10, 34, 29 + 16, 40, kOn); // decimal point over the bottom bar
    fill(expected, 58 + 9, 8, 58 + 15, 14, kOn);   // colon dots
    fill(expected, 58 + 9, 26, 58 + 15, 32, kOn);

    std::vector<std::string> wrong;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (shade(image, x, y) != shade(expected, x, y)) {
                wrong.push_back(std::to_string(x) + "," + std::to_string(y) + " is " +
                                shade(image, x, y) + " not " + shade(expected, x, y));
            }
        }
    }
    // gtest streams the message only when the check fails, so front() is never read on an empty
    // list.
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " pixels differ, first " << wrong.front();
}

// Whether the centre of pixel (x, y) lies inside the outline, by odd-even crossings of a ray
// to the right. Coordinates are doubled so that the centre is integral; it never lies level
// with a corner. A centre exactly on an edge counts as inside when the edge bounds the shape
// on the left and outside when it bounds it on the right, the tie rule the rectangles show.
bool centreInside(const QPoint* outline, int count, int x, int y) {
    // Doubling turns a pixel centre (x + 0.5, y + 0.5) into odd integers while outline corners
    // become even, so a centre never has a corner's y.
    const qint64 cx = 2 * x + 1;
    const qint64 cy = 2 * y + 1;
    bool inside = false;
    for (int i = 0; i < count; ++i) {
        const QPoint a = outline[i] * 2;
        const QPoint b = outline[(i + 1) % count] * 2;
        // Only edges that cross the centre's height count; testing both ends with < makes each
        // edge half-open in y, so a horizontal edge never counts.
        if ((a.y() < cy) == (b.y() < cy))
            continue;
        // The edge's x at height cy lies strictly right of the centre.
        const qint64 dy = b.y() - a.y();
        // lhs equals dy times (the edge's x at height cy minus cx), kept exact in 64-bit integers,
        // so the sign test below needs no division and no rounding.
        const qint64 lhs = (a.x() - cx) * dy + (cy - a.y()) * qint64(b.x() - a.x());
        if (dy > 0 ? lhs > 0 : lhs < 0)
            inside = !inside;
    }
    return inside;
}

// Each pixel is tested on its own, so the expected bar covers exactly the pixels whose centres its
// outline holds.
void fillOutline(QImage& image, const QPoint* outline, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (centreInside(outline, kPointsPerElement, x, y))
                image.setPixelColor(x, y, colour);
        }
    }
}

// Lists each mismatching pixel as "x,y is got not wanted", scanning the expected image's area.
std::vector<std::string> differences(const QImage& image, const QImage& expected) {
    std::vector<std::string> wrong;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (shade(image, x, y) != shade(expected, x, y)) {
                wrong.push_back(std::to_string(x) + "," + std::to_string(y) + " is " +
                                shade(image, x, y) + " not " + shade(expected, x, y));
            }
        }
    }
    return wrong;
}

TEST_F(SevenSegmentRender, SlantedBarsCoverExactlyThePixelsTheirOutlinesHold) {
    label.setSegmentShape(SegmentShape::Edge);
    // Two default 29-by-41 cells, so the probes below use the Edge worked example's top bar.
    layOut(2, 58, QStringLiteral("81"));
    QImage image = render();
    // The worked example's top bar: its first row runs from x 1 to 22, its third from 3 to 20.
    expectProbes(image, {
                            {0, 0, 'B', "left of the top bar"},
                            {1, 0, '#', "top bar, first row, left end"},
                            {22, 0, '#', "top bar, first row, right end"},
                            {23, 0, 'B', "right of the top bar's first row"},
                            {2, 2, 'B', "left of the third row"},
                            {3, 2, '#', "top bar, third row, left end"},
                            {20, 2, '#', "top bar, third row, right end"},
                            {21, 2, 'B', "right of the third row"},
                        });

    // Other sizes and thicknesses, each against its outlines filled pixel by pixel here.
    const struct {
        int digits;
        QSize size;
        int thickness;
        QString text;
    } cases[] = {
        {2, {58, 41}, 3, QStringLiteral("81")},
        {3, {177, 81}, 4, QStringLiteral("8-8")},
        {2, {250, 123}, 6, QStringLiteral("88")},
        {4, {90, 35}, 2, QStringLiteral("8888")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.size.width() << "x" << c.size.height() << ", T " << c.thickness);
        // Each case relays the same label with a new thickness, count and size, and forces a full
        // redraw.
        label.setThickness(c.thickness);
        label.setDigitCount(c.digits);
        label.resize(c.size);
        label.setText(c.text);
        label.setNeedsRedraw(true);
        image = render();

        SegmentGeometry geometry;
        // A separate geometry built with the label's own space gives the outlines, so only the
        // filling of the pixels is compared.
        geometry.calcOutlines(c.size, c.digits, label.space(), c.thickness, SegmentShape::Edge);
        QImage expected(c.size, QImage::Format_RGB32);
        expected.fill(kBackground);
        for (int cell = 0; cell < c.digits; ++cell) {
            // The expected image holds bars only, so these texts must draw no dots; at(cell) also
            // needs each text to be as long as its cell count, which every case keeps.
            const SegmentFlags lit = segmentsForChar(c.text.at(cell));
            for (int element = 0; element < kBarCount; ++element) {
                fillOutline(expected, geometry.elementPoints(cell, element),
                            lit[static_cast<std::size_t>(element)] ? kOn : kOff);
            }
        }
        const std::vector<std::string> wrong = differences(image, expected);
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " pixels differ, first " << wrong.front();
    }
}

TEST_F(SevenSegmentRender, AllOffDrawsEveryLitElementUnlit) {
    layOut(3, 87, QStringLiteral("8.:"));
    // allOff keeps each drawn element but shows it unlit: cell 1's decimal point and cell 2's
    // colon dots appear as 'o', while cell 0 still draws no dots.
    label.setAllOff(true);
    expectProbes(render(), {
                               {12, 1, 'o', "8: a"},
                               {12, 20, 'o', "8: g"},
                               {13, 11, 'B', "8: colon dots stay hidden"},
                               {42, 35, 'o', ".: decimal point drawn unlit"},
                               {71, 11, 'o', ":: upper dot drawn unlit"},
                               {71, 29, 'o', ":: lower dot drawn unlit"},
                           });
}

TEST_F(SevenSegmentRender, ClockDigitsGiveEveryCellUnlitColonDots) {
    layOut(3, 87, QStringLiteral("8.:"));
    // Clock digits draw both colon dots in every cell, unlit unless the cell holds ':', while the
    // decimal point stays with '.'.
    label.setShowClockDigits(true);
    expectProbes(render(), {
                               {13, 11, 'o', "8: upper dot"},
                               {13, 29, 'o', "8: lower dot"},
                               {13, 35, 'B', "8: decimal point still hidden"},
                               {42, 11, 'o', ".: upper dot"},
                               {42, 35, '#', ".: decimal point"},
                               {71, 11, '#', ":: upper dot lit"},
                               {71, 29, '#', ":: lower dot lit"},
                           });
}

TEST_F(SevenSegmentRender, TextBeyondTheCellsIsCutAndMissingCellsAreBlank) {
    layOut(3, 87, QStringLiteral("123"));
    const QImage cut = render();
    // Characters past the third are dropped, so "12345" renders as "123".
    EXPECT_EQ(renderText(QStringLiteral("12345")), cut);

    const QImage shortText = renderText(QStringLiteral("1"));
    // Missing cells render exactly as spaces: unlit bars and no dots.
    EXPECT_EQ(renderText(QStringLiteral("1  ")), shortText);
    expectProbes(shortText, {
                                {12, 1, 'o', "1: a"},
                                {23, 10, '#', "1: b"},
                                {41, 1, 'o', "blank: a"},
                                {41, 20, 'o', "blank: g"},
                                {42, 11, 'B', "blank: no colon dot"},
                                {42, 35, 'B', "blank: no decimal point"},
                            });

    const QImage empty = renderText(QString());
    // An empty text matches three spaces.
    EXPECT_EQ(renderText(QStringLiteral("   ")), empty);
}

TEST_F(SevenSegmentRender, CapitalsLookLikeTheirLowerCase) {
    layOut(3, 87, QStringLiteral("abc"));
    const QImage lower = render();
    EXPECT_EQ(renderText(QStringLiteral("ABC")), lower);
    // A different middle character must change the image, so the equality above depends on the
    // text.
    EXPECT_NE(renderText(QStringLiteral("A8C")), lower);
}

TEST_F(SevenSegmentRender, TransparentKeepsWhatLayBetweenTheSegments) {
    layOut(2, 58, QStringLiteral("8:"));
    expectProbes(render(), {{27, 20, 'B', "gap"}, {42, 11, '#', "colon dot"}});

    const QColor yellow(255, 255, 0);
    // In transparent mode the image is not cleared before painting. Pixels outside the drawn
    // elements keep what the last opaque render left: the blue gap, and the lit colon dot of cell
    // 1, which "88" no longer draws.
    label.setTransparent(true);
    label.setColor(yellow);
    label.setText(QStringLiteral("88"));
    QImage image = render();
    EXPECT_EQ(image.pixelColor(27, 20), kBackground) << "old background stays";
    EXPECT_EQ(image.pixelColor(42, 11), kOn) << "old colon dot stays";
    EXPECT_EQ(image.pixelColor(41, 20), kOn) << "segments are drawn";

    // Pixels the buffer never held start as the background rather than stray memory.
    label.resize(59, 41);
    label.setNeedsRedraw(true);
    image = render();
    EXPECT_EQ(image.pixelColor(27, 20), kBackground);
    // The new column takes the current colour, yellow, while the copied old area still shows blue.
    EXPECT_EQ(image.pixelColor(58, 20), yellow);

    // Leaving transparent mode clears the image with the current colour, wiping the kept gap and
    // dot.
    label.setTransparent(false);
    image = render();
    EXPECT_EQ(image.pixelColor(27, 20), yellow);
    EXPECT_EQ(image.pixelColor(42, 11), yellow);
}

TEST_F(SevenSegmentRender, AResizeAloneOnlyMarksTheGeometryStale) {
    layOut(1, 29, QStringLiteral("8"));
    render();
    ASSERT_EQ(label.bufferRebuilds(), 1);
    ASSERT_EQ(label.geometryRecalcs(), 1);

    label.resize(58, 41);
    QImage image = render();
    // The paint after the resize reused the copied image without relaying, so the stale mark
    // survives it.
    EXPECT_TRUE(label.outlinesStale());
    EXPECT_FALSE(label.needsRedraw());
    EXPECT_EQ(label.bufferRebuilds(), 1);
    EXPECT_EQ(label.geometryRecalcs(), 1);
    ASSERT_EQ(image.size(), QSize(58, 41));
    expectProbes(image, {{12, 1, '#', "old buffer copied"}, {40, 1, 'B', "not yet relaid"}});

    label.setNeedsRedraw(true);
    image = render();
    EXPECT_EQ(label.bufferRebuilds(), 2);
    EXPECT_EQ(label.geometryRecalcs(), 2);
    EXPECT_FALSE(label.outlinesStale());
    expectProbes(image, {{40, 1, '#', "top bar now spans the wider cell"}});
}

TEST_F(SevenSegmentRender, TinyControlsPaintWithoutComplaint) {
    // Static, because the lambda may capture nothing if it is to become the plain function pointer
    // that qInstallMessageHandler takes.
    static std::vector<std::string> complaints;
    complaints.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
            // Debug and info output is allowed; warnings and anything worse count as complaints.
            if (type != QtDebugMsg && type != QtInfoMsg) {
                complaints.push_back(msg.toStdString());
            }
        });
    for (SegmentShape shape : {SegmentShape::Edge, SegmentShape::Rectangle}) {
        label.setSegmentShape(shape);
        // Cells of zero width, a zero-width client, a zero-height client, and a 3-by-2 client.
        for (QSize size : {QSize(5, 41), QSize(0, 41), QSize(40, 0), QSize(3, 2)}) {
            label.resize(size);
            label.setNeedsRedraw(true);
            label.grab();
            // An empty widget is never painted at all, so only the others had to lay out.
            if (!size.isEmpty()) {
                EXPECT_FALSE(label.outlinesStale()) << size.width() << "x" << size.height();
            }
        }
    }
    // Puts the previous handler back, so later tests log as before.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

} // namespace
} // namespace tessaro
