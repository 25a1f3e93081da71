/*
 * Checks the seven-segment label widget. It covers the defaults and clamping, and that a setter
 * repaints only on a real change, while only layout setters mark the outlines stale. It also
 * covers partial repainting of changed cells, a background that follows or leaves the parent's
 * palette, and what assistive technology reads. The tests use the widget's bufferRebuilds and
 * geometryRecalcs counters and its needsRedraw and outlinesStale flags. grab() forces a paint that
 * clears the flags and advances the counters.
 */
#include "controls/SevenSegmentLabel.h"

#include "controls/AccessibleParts.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QImage>

namespace tessaro {
namespace {

TEST(SevenSegmentLabel, StartsWithTheDocumentedLook) {
    QWidget parent;
    SevenSegmentLabel label(&parent);
    EXPECT_EQ(label.digitCount(), 10);
    EXPECT_EQ(label.space(), 4);
    EXPECT_EQ(label.thickness(), 3);
    EXPECT_EQ(label.colorOff(), QColor(58, 67, 73));
    EXPECT_EQ(label.colorOn(), QColor(213, 229, 229));
    EXPECT_EQ(label.segmentShape(), SegmentShape::Edge);
    EXPECT_EQ(label.text(), QStringLiteral("1234567890"));
    EXPECT_FALSE(label.transparent());
    EXPECT_FALSE(label.allOff());
    EXPECT_FALSE(label.showClockDigits());
    EXPECT_TRUE(label.parentColor());
    // Ten cells of 29 pixels plus 7 that belong to no cell, the layout the geometry tests work
    // through.
    EXPECT_EQ(label.size(), QSize(297, 41));
    // Both flags start set, so the first paint builds the image and lays out the outlines.
    EXPECT_TRUE(label.needsRedraw());
    EXPECT_TRUE(label.outlinesStale());
    EXPECT_EQ(label.scrolling().direction(), ScrollDirection::Left);
    EXPECT_FALSE(label.scrolling().active());
    EXPECT_EQ(label.scrolling().interval(), 500u);

    // Drawn on the parent's surface: showing it must not give it a window of its own.
    parent.show();
    EXPECT_EQ(label.internalWinId(), WId(0));
    EXPECT_FALSE(label.testAttribute(Qt::WA_NativeWindow));
}

TEST(SevenSegmentLabel, SettersClampAfterComparing) {
    QWidget window;
    SevenSegmentLabel label(&window);
    window.show();
    // Cell count and space clamp to at least 1, thickness to at least 2, negative values included.
    label.setDigitCount(0);
    EXPECT_EQ(label.digitCount(), 1);
    label.setDigitCount(-7);
    EXPECT_EQ(label.digitCount(), 1);
    label.setSpace(0);
    EXPECT_EQ(label.space(), 1);
    label.setThickness(1);
    EXPECT_EQ(label.thickness(), 2);
    label.setThickness(-3);
    EXPECT_EQ(label.thickness(), 2);

    // The comparison sees the value before clamping, so 0 differs from the stored 1.
    label.grab();
    ASSERT_FALSE(label.needsRedraw());
    label.setDigitCount(0);
    // Since 0 is compared with the stored 1 each time, repeating setDigitCount(0) keeps scheduling
    // a repaint and a relayout.
    EXPECT_TRUE(label.needsRedraw());
    EXPECT_TRUE(label.outlinesStale());
}

// setSame writes the current value back, setOther a different one; geometryStale tells whether the
// property changes the outlines.
struct SetterCase {
    const char* name;
    std::function<void(SevenSegmentLabel&)> setSame;
    std::function<void(SevenSegmentLabel&)> setOther;
    bool geometryStale;
};

TEST(SevenSegmentLabel, OnlyARealChangeRepaintsAndOnlyShapeChangesRecalculate) {
    using L = SevenSegmentLabel;
    // Cell count, space, thickness and shape move the outlines; colours, transparency, all-off and
    // clock digits only need a new image.
    const SetterCase cases[] = {
        {"DigitCount", [](L& l) { l.setDigitCount(10); }, [](L& l) { l.setDigitCount(6); }, true},
        {"Space", [](L& l) { l.setSpace(4); }, [](L& l) { l.setSpace(2); }, true},
        {"Thickness", [](L& l) { l.setThickness(3); }, [](L& l) { l.setThickness(4); }, true},
        {"SegmentShape", [](L& l) { l.setSegmentShape(SegmentShape::Edge); },
         [](L& l) { l.setSegmentShape(SegmentShape::Rectangle); }, true},
        {"ColorOff", [](L& l) { l.setColorOff(QColor(58, 67, 73)); },
         [](L& l) { l.setColorOff(Qt::black); }, false},
        {"ColorOn", [](L& l) { l.setColorOn(QColor(213, 229, 229)); },
         [](L& l) { l.setColorOn(Qt::white); }, false},
        {"Transparent", [](L& l) { l.setTransparent(false); }, [](L& l) { l.setTransparent(true); },
         false},
        {"AllOff", [](L& l) { l.setAllOff(false); }, [](L& l) { l.setAllOff(true); }, false},
        {"ShowClockDigits", [](L& l) { l.setShowClockDigits(false); },
         [](L& l) { l.setShowClockDigits(true); }, false},
        {"Color", [](L& l) { l.setColor(l.color()); }, [](L& l) { l.setColor(Qt::magenta); },
         false},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Shown, as in the program: grabbing a never-shown widget sends it a resize each time.
        QWidget window;
        SevenSegmentLabel label(&window);
        window.show();
        // The first grab builds the image once and lays out once, the baseline for the counters
        // below.
        label.grab();
        ASSERT_EQ(label.bufferRebuilds(), 1);

        c.setSame(label);
        EXPECT_FALSE(label.needsRedraw());
        EXPECT_FALSE(label.outlinesStale());
        label.grab();
        // Writing an unchanged value must neither rebuild the image nor lay out again.
        EXPECT_EQ(label.bufferRebuilds(), 1);
        EXPECT_EQ(label.geometryRecalcs(), 1);

        c.setOther(label);
        EXPECT_TRUE(label.needsRedraw());
        EXPECT_EQ(label.outlinesStale(), c.geometryStale);
        label.grab();
        EXPECT_EQ(label.bufferRebuilds(), 2);
        // A real change rebuilds exactly once more, and lays out again only when geometryStale.
        EXPECT_EQ(label.geometryRecalcs(), c.geometryStale ? 2 : 1);
    }
}

TEST(SevenSegmentLabel, TextIsComparedWithLetterCase) {
    SevenSegmentLabel label;
    // Lower and upper case light the same bars, yet the stored text must still change to the new
    // case.
    label.setText(QStringLiteral("abc"));
    label.grab();
    label.setText(QStringLiteral("ABC"));
    EXPECT_EQ(label.text(), QStringLiteral("ABC"));
}

// Counts the paints the label receives.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    // Only counts; returning false lets every event, paints included, still reach the label.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

TEST(SevenSegmentLabel, AChangeSchedulesAPaintOfItsOwn) {
    QWidget window;
    window.resize(320, 60);
    SevenSegmentLabel label(&window);
    window.show();
    // Lets the paints from showing finish before the filter is installed, so only paints caused
    // below are counted.
    QApplication::processEvents();
    PaintCounter counter;
    label.installEventFilter(&counter);

    label.setText(QStringLiteral("019:59"));
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);

    // The same text a second later costs nothing.
    label.setText(QStringLiteral("019:59"));
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
}

// A running count changes one cell a second: only the cells whose character changed are painted
// again into the read-out's image, with no rebuild of the whole image or of the outlines, and the
// read-out then looks exactly as if it had been painted whole with the new text.
TEST(SevenSegmentLabel, ATextChangePaintsOnlyTheCellsThatChanged) {
    // The cases cover one changed cell, several, a shorter text whose trailing cells must turn
    // blank, and a colon replaced by a space, which removes dots rather than bars.
    const struct {
        const char* name;
        const char* before;
        const char* after;
    } cases[] = {
        {"last digit", "049:58", "049:57"},
        {"two digits", "049:00", "048:59"},
        {"shorter text", "120:00", "59"},
        {"colon to blank", "00:00", "00 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(320, 60);
        SevenSegmentLabel label(&window);
        label.setDigitCount(6);
        // Six cells of 29 in 177 pixels; setNeedsRedraw makes the first paint on show draw every
        // cell with the before text.
        label.resize(177, 41);
        label.setText(QString::fromLatin1(c.before));
        label.setNeedsRedraw(true);
        window.show();
        QApplication::processEvents();
        // The partial update must leave both counters at these values.
        const int rebuilds = label.bufferRebuilds();
        const int recalcs = label.geometryRecalcs();
        PaintCounter counter;
        label.installEventFilter(&counter);

        label.setText(QString::fromLatin1(c.after));
        QApplication::processEvents();
        EXPECT_EQ(label.bufferRebuilds(), rebuilds);
        EXPECT_EQ(label.geometryRecalcs(), recalcs);
        EXPECT_EQ(counter.paints, 1);
        label.removeEventFilter(&counter);

        // Captures the image after the partial update; the next grab, after setNeedsRedraw, paints
        // the image whole, and the two must match pixel for pixel.
        const QImage partly = label.grab().toImage();
        label.setNeedsRedraw(true);
        const QImage whole = label.grab().toImage();
        EXPECT_EQ(partly, whole);
    }
}

TEST(SevenSegmentLabel, BackgroundChangesRepaintWhetherOwnOrInherited) {
    QWidget parent;
    QPalette red = parent.palette();
    red.setColor(QPalette::Window, Qt::red);
    parent.setPalette(red);
    SevenSegmentLabel label(&parent);
    // With parentColor on, the label's colour is the parent's Window colour.
    EXPECT_EQ(label.color(), QColor(Qt::red));
    label.grab();
    ASSERT_FALSE(label.needsRedraw());

    QPalette blue = parent.palette();
    blue.setColor(QPalette::Window, Qt::blue);
    parent.setPalette(blue);
    // A palette change on the parent marks a repaint, not a relayout.
    EXPECT_TRUE(label.needsRedraw());
    EXPECT_FALSE(label.outlinesStale());
    // (27, 20) lies in the gap between cells 0 and 1, where only the background shows.
    EXPECT_EQ(label.grab().toImage().pixelColor(27, 20), QColor(Qt::blue));

    label.setColor(Qt::green);
    EXPECT_TRUE(label.needsRedraw());
    // Setting an own colour turns parentColor off.
    EXPECT_FALSE(label.parentColor());
    EXPECT_EQ(label.grab().toImage().pixelColor(27, 20), QColor(Qt::green));

    // An own colour is kept when the parent's changes, until the parent's is taken again.
    QPalette yellow = parent.palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    parent.setPalette(yellow);
    EXPECT_EQ(label.color(), QColor(Qt::green));
    label.setParentColor(true);
    EXPECT_TRUE(label.parentColor());
    EXPECT_EQ(label.color(), QColor(Qt::yellow));
    EXPECT_EQ(label.grab().toImage().pixelColor(27, 20), QColor(Qt::yellow));
}

TEST(SevenSegmentLabel, SettingTheParentColourOffKeepsTheColourShown) {
    QWidget parent;
    QPalette red = parent.palette();
    red.setColor(QPalette::Window, Qt::red);
    red.setColor(QPalette::WindowText, Qt::white);
    SevenSegmentLabel label(&parent);
    QPalette own = label.palette();
    own.setColor(QPalette::WindowText, Qt::cyan);
    label.setPalette(own);
    // The parent's palette is set after the label's own, so the label inherits Window from it
    // while keeping its own WindowText.
    parent.setPalette(red);

    // Turning parentColor off keeps the colour shown at that moment, so the later blue palette
    // does not reach it.
    label.setParentColor(false);
    parent.setPalette(QPalette(Qt::blue));
    EXPECT_EQ(label.color(), QColor(Qt::red));

    // Taking the parent's background again leaves other roles set on the read-out alone.
    label.setParentColor(true);
    EXPECT_EQ(label.color(), label.parentWidget()->palette().color(QPalette::Window));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::cyan));
}

TEST(SevenSegmentLabel, ScreenReadersGetTheShownText) {
    SevenSegmentLabel label;
    label.setText(QStringLiteral("019:59"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&label);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("019:59"));
    // moveLeft rotates the shown text one step, and the accessible name follows the rotated text.
    label.moveLeft(true);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("19:590"));
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
}

// A new text every second must not rename the read-out: a change of name is what a screen reader
// announces, and the toolkit tells it of every one.
TEST(SevenSegmentLabel, ANamedReadOutIsReadWithItsNameAndKeepsTheNameItWasGiven) {
    QWidget window;
    // Owned by the window, which deletes it.
    auto* label = new SevenSegmentLabel(&window);
    label->setAccessibleName(QStringLiteral("Next Rest:"));
    for (const char* shown : {"019:59", "019:58", "019:57"})
        label->setText(QString::fromLatin1(shown));
    EXPECT_EQ(label->accessibleName(), QStringLiteral("Next Rest:"));
    // The spoken form joins the given name and the shown text with a space.
    EXPECT_EQ(spokenName(label), QStringLiteral("Next Rest: 019:57"));
}

} // namespace
} // namespace tessaro
