#include "windows/CaptionFitting.h"

#include "platform/desktop/Fonts.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace tessaro {
namespace {

// A font whose text is `perCharacter` pixels wide per character at each pixel of size, plus
// `extraWidth` at every size, and whose lines are size × 6 / 5 high (as the usual sans faces).
class LinearMeasure final : public CaptionMeasure {
public:
    explicit LinearMeasure(int startSize, double perCharacter = 0.5, int extraWidth = 0)
        : size_(startSize), perCharacter_(perCharacter), extraWidth_(extraWidth) {}

    int size() const override { return size_; }
    void setSize(int pixelSize) override {
        size_ = pixelSize;
        ++sizeChanges;
    }
    int textWidth(const QString& text) const override {
        return int(text.size() * perCharacter_ * size_) + (text.isEmpty() ? 0 : extraWidth_);
    }
    int textHeight(const QString&) const override { return size_ * 6 / 5; }

    int sizeChanges = 0;

private:
    int size_;
    double perCharacter_;
    int extraWidth_;
};

TEST(MulDivTest, RoundsHalvesAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    };
    for (const Case& c : {Case{19, 170, 100, 32}, Case{3, 1, 2, 2}, Case{-3, 1, 2, -2},
                          Case{5, 1, 2, 3}, Case{19, 100, 101, 19}, Case{7, 7, 0, -1}}) {
        EXPECT_EQ(mulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
    }
}

struct WidthCase {
    const char* name;
    int startSize;
    int textLength;
    int target;
    int expected;
};

class FitWidthTest : public ::testing::TestWithParam<WidthCase> {};

// Ten characters at half a pixel each per size: the text is 5 × size wide.
TEST_P(FitWidthTest, SearchesFromTheProportionalEstimate) {
    const WidthCase& c = GetParam();
    LinearMeasure measure(c.startSize);
    const QString text(c.textLength, u'x');
    EXPECT_EQ(fitFontToWidth(measure, text, c.target), c.expected);
    EXPECT_EQ(measure.size(), c.startSize) << "the measuring font is left as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitWidthTest,
    ::testing::Values(
        WidthCase{"Narrower", 19, 10, 170,
                  34}, // 5 × 34 = 170 fits exactly
                       // The estimate 13 would fit (65), but shrinking takes at least one step.
        WidthCase{"Wider", 19, 10, 66, 12}, WidthCase{"ExactlyAtStart", 20, 10, 100, 20},
        WidthCase{"NeverFits", 19, 1000, 10, kSmallestCaptionSize},
        WidthCase{"HugeBox", 19, 1, 100000, kLargestCaptionSize}),
    [](const ::testing::TestParamInfo<WidthCase>& param) { return param.param.name; });

// Text that does not grow in proportion to its size (a fixed part of 20 pixels): the estimate
// from the width at 10 px is 13, growing stops at 15 (80 wide), 16 is 84.
TEST(FitFontTest, GrowingTakesTheLastSizeBeforeTooWide) {
    LinearMeasure measure(10, 1.0, 20);
    EXPECT_EQ(fitFontToWidth(measure, QStringLiteral("abcd"), 80), 15);
}

// Lines 6/5 of the size high: at 19 px a line is 22 high, so a 23-pixel box looks roomy; the
// estimate 20 gives 24 and does not fit. The result must still fit.
TEST(FitFontTest, AnOvershootingEstimateFallsBackToASizeThatFits) {
    LinearMeasure measure(19);
    EXPECT_EQ(fitFontToHeight(measure, QStringLiteral("abc"), 23), 19);
    EXPECT_EQ(measure.size(), 19);
}

TEST(FitFontTest, TheBoxTakesTheSmallerOfBothFits) {
    LinearMeasure measure(19);
    // "minutes!" is 76 wide at 19: the width allows 16 (64 wide), the height 19.
    EXPECT_EQ(fitFontToBox(measure, QStringLiteral("minutes!"), 66, 23), 16);
    // A short caption in a wide box is held by the height.
    EXPECT_EQ(fitFontToBox(measure, QStringLiteral("ab"), 170, 23), 19);
    EXPECT_EQ(measure.size(), 19);
}

TEST(FitFontTest, AnEmptyCaptionKeepsTheCurrentSize) {
    LinearMeasure measure(19);
    EXPECT_EQ(fitFontToBox(measure, QString(), 170, 23), 19);
    EXPECT_EQ(measure.sizeChanges, 0);
}

// A text that measures nothing (only zero-width characters) gives no estimate; the search
// still ends.
TEST(FitFontTest, ATextWithoutWidthStillEnds) {
    LinearMeasure measure(19, 0.0);
    EXPECT_EQ(fitFontToWidth(measure, QStringLiteral("\u200b"), 170), kLargestCaptionSize - 1);
    EXPECT_EQ(measure.size(), 19);
}

TEST(FitFontTest, RealFontsFitTheirBoxes) {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("sans-serif")});
    font.setPixelSize(19);
    FontCaptionMeasure measure(font);
    for (const QString& caption : QStringList{u"Work Time:"_s, u"minutes"_s,
                                              u"Benachrichtigungen im Infobereich:"_s, u"LED:"_s}) {
        const int size = fitFontToBox(measure, caption, 170, 23);
        FontCaptionMeasure atSize(font);
        atSize.setSize(size);
        EXPECT_LE(atSize.textWidth(caption), 170) << caption.toStdString();
        EXPECT_LE(atSize.textHeight(caption), 23) << caption.toStdString();
    }
    // A caption that fits at the design size is not shrunk much below it.
    EXPECT_GE(fitFontToBox(measure, u"Work Time:"_s, 170, 23), 17);
    EXPECT_LT(fitFontToBox(measure, u"Benachrichtigungen im Infobereich:"_s, 170, 23),
              fitFontToBox(measure, u"Work Time:"_s, 170, 23));
}

// The text drawn with its overhang as margins around Qt's own box: every pixel of ink lies
// inside, clear of the outermost rows and columns, in the design faces, in a bitmap face, and
// in the fallback face that draws the characters the design faces lack.
TEST(TextOverhangTest, TheMarginsHoldAllOfTheTextsInk) {
    platform::loadDesignFonts();
    QFont underlinedTahoma = platform::tahoma(13);
    underlinedTahoma.setUnderline(true);
    QFont underlinedBitmap = platform::designFont(u"MS Sans Serif"_s, 11);
    underlinedBitmap.setUnderline(true);
    QFont underlinedLink = platform::tahoma(16);
    underlinedLink.setUnderline(true);
    const std::pair<QFont, QString> cases[] = {
        {platform::tahoma(13, true), u"UPDATE VERF\u00dcGBAR"_s},
        {platform::tahoma(13, true), u"MISE \u00c0 JOUR DISPONIBLE"_s},
        {platform::tahoma(13, true), u"ATUALIZA\u00c7\u00c3O DISPON\u00cdVEL"_s},
        {platform::tahoma(16), u"An der \u00dcbersetzung mitwirken"_s},
        {platform::tahoma(19), u"\u00c7al\u0131\u015fma S\u00fcresi:"_s},
        {platform::tahoma(19), u"Work Time:"_s},
        {platform::tahoma(64, true), u"Jetzt \u00c0 PAUSE!"_s},
        {underlinedTahoma, u"Zum Herunterladen klicken: Tessaro 1.9"_s},
        {underlinedBitmap, u"www.quelima.example"_s},
        {underlinedLink, u"\u53c2\u4e0e\u7ffb\u8bd1"_s},
        {underlinedLink, u"\ubc88\uc5ed\uc5d0 \ucc38\uc5ec\ud558\uae30"_s},
        {platform::tahoma(19), u"\u4f5c\u696d\u6642\u9593:"_s},
        {platform::tahoma(19), u"\u039a\u03c5\u03c1\u03b9\u03b1\u03ba\u03ae:"_s},
        {platform::tahoma(19), u"M\u00e0u LED (B\u1eacT):"_s},
    };
    for (const auto& [font, text] : cases) {
        SCOPED_TRACE(text.toStdString());
        const QFontMetrics metrics(font);
        const QMargins overhang = platform::textOverhang(font, text);
        EXPECT_LT(overhang.top() + overhang.bottom(), metrics.height());
        // The box on a canvas with room around it, where ink beyond the box would show; the
        // text set in it as a label sets it, in the middle of what the margins leave.
        constexpr int kRoom = 40;
        const QRect box(kRoom, kRoom,
                        metrics.horizontalAdvance(text) + overhang.left() + overhang.right(),
                        platform::textLineHeight(font, text) + overhang.top() + overhang.bottom());
        QImage image(box.size() + QSize(2 * kRoom, 2 * kRoom), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(box.marginsRemoved(overhang), Qt::AlignLeft | Qt::AlignVCenter, text);
        painter.end();
        const auto inked = [&](int x, int y) { return qGray(image.pixel(x, y)) < 224; };
        int ink = 0;
        int atTheEdge = 0;
        int outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!inked(x, y))
                    continue;
                ++ink;
                if (!box.contains(x, y))
                    ++outside;
                else if (x == box.left() || y == box.top() || x == box.right() || y == box.bottom())
                    ++atTheEdge;
            }
        }
        EXPECT_GT(ink, 0);
        EXPECT_EQ(atTheEdge, 0);
        EXPECT_EQ(outside, 0);
    }
}

// A caption without marks or descenders takes the face's whole line: the 19-pixel design
// font fills the design's 23-pixel caption box exactly, as the face's own metrics lay it out.
TEST(TextOverhangTest, TheLineIsTheFacesWholeLine) {
    platform::loadDesignFonts();
    FontCaptionMeasure measure(platform::tahoma(19));
    if (QFontInfo(platform::tahoma(19)).family() != u"Tahoma")
        GTEST_SKIP() << "no Tahoma-compatible face installed";
    EXPECT_EQ(measure.textHeight(u"Sound:"_s), 23);
    EXPECT_EQ(fitFontToBox(measure, u"Sound:"_s, 170, 23), 19);
}

} // namespace
} // namespace tessaro
