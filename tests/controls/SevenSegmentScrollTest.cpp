/*
 * Tests the scrolling of a SevenSegmentLabel on a six-cell row. Each stepScroll call moves the
 * text one cell round the row in the chosen direction. Switching scrolling on saves the text,
 * padding it to the row when it is shorter, and switching off writes the saved text back. The
 * fixture sets the row width before any test runs, and runTicks steps the label and records the
 * text after each step. Further tests cover single moves that do not wrap, the timer behind the
 * active flag and the interval, and a real event loop in which that timer makes the steps.
 */
#include "controls/SevenSegmentLabel.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <vector>

namespace tessaro {
namespace {

using Direction = ScrollDirection;

// Lets the expected tick sequences be written inline as UTF-16 literals.
QStringList textList(std::initializer_list<const char16_t*> texts) {
    QStringList list;
    for (const char16_t* t : texts) {
        list << QString::fromUtf16(t);
    }
    return list;
}

class SevenSegmentScrollTest : public ::testing::Test {
protected:
    // Six cells: every padded or rotated text in these tests is six characters long.
    SevenSegmentScrollTest() { label.setDigitCount(6); }

    // Calls stepScroll directly instead of waiting on the timer, so results do not depend on
    // timing; the list holds one text per step, count entries in all.
    QStringList runTicks(int count) {
        QStringList seen;
        for (int i = 0; i < count; ++i) {
            label.stepScroll();
            seen << label.text();
        }
        return seen;
    }

    SevenSegmentLabel label;
};

TEST_F(SevenSegmentScrollTest, TicksRunTheTextRoundTheRowInEitherDirection) {
    struct Case {
        const char16_t* text;
        Direction direction;
        QStringList ticks;
    };
    // Worked example: "abc" is padded to "abc   " when switched on, so one left step gives "bc
    // a" and one right step gives " abc  ". An empty text becomes six blanks and stays so.
    // "12345678" rotates all eight characters, giving "23456781" and not a six-cell window.
    const std::vector<Case> cases = {
        {u"000:00", Direction::Left,
         textList({u"00:000", u"0:0000", u":00000", u"00000:", u"0000:0", u"000:00"})},
        {u"000:00", Direction::Right,
         textList({u"0000:0", u"00000:", u":00000", u"0:0000", u"00:000", u"000:00"})},
        // Shorter than the row: padded when switched on, so it runs through every cell.
        {u"abc", Direction::Left, textList({u"bc   a", u"c   ab", u"   abc"})},
        {u"abc", Direction::Right, textList({u" abc  ", u"  abc ", u"   abc"})},
        {u"", Direction::Left, textList({u"      ", u"      "})},
        // Longer than the row: the whole text goes round, not only the shown part.
        {u"12345678", Direction::Left, textList({u"23456781", u"34567812"})},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        label.setText(text);
        label.scrolling().setDirection(c.direction);
        label.scrolling().setActive(true);
        // The number of ticks run equals the expected list's length; for the six-character cases,
        // six steps bring the text back to where it started.
        EXPECT_EQ(runTicks(static_cast<int>(c.ticks.size())), c.ticks);
        label.scrolling().setActive(false);
        EXPECT_EQ(label.text(), text) << "switching off restores the text";
    }
}

// After two left steps give "345612", the first right step gives "234561": the reversal takes
// effect at once, with no step skipped.
TEST_F(SevenSegmentScrollTest, ChangingDirectionReversesFromTheNextTick) {
    label.setText(QStringLiteral("123456"));
    label.scrolling().setActive(true);
    EXPECT_EQ(runTicks(2), textList({u"234561", u"345612"}));
    label.scrolling().setDirection(Direction::Right);
    EXPECT_EQ(runTicks(2), textList({u"234561", u"123456"}));
}

// A second switch-on must not save the already rotated "b    a" over "ab". Switching off writes
// the saved text over any setText made meanwhile, and only once.
TEST_F(SevenSegmentScrollTest, SwitchingOnTwiceKeepsTheFirstSavedText) {
    label.setText(QStringLiteral("ab"));
    label.scrolling().setActive(true);
    EXPECT_EQ(label.text(), QStringLiteral("ab    "));
    EXPECT_TRUE(label.scrolling().active());
    label.stepScroll();
    label.scrolling().setActive(true);
    EXPECT_EQ(label.text(), QStringLiteral("b    a")) << "a second switch-on changes nothing";

    // Whatever other callers wrote meanwhile is replaced by the saved text.
    label.setText(QStringLiteral("zzz"));
    label.scrolling().setActive(false);
    EXPECT_FALSE(label.scrolling().active());
    EXPECT_EQ(label.text(), QStringLiteral("ab"));

    // Switching off again does not restore anything a second time.
    label.setText(QStringLiteral("later"));
    label.scrolling().setActive(false);
    EXPECT_EQ(label.text(), QStringLiteral("later"));
}

// Moves that do not wrap drop the character pushed out: "12345" moved right keeps its length as "
// 1234". Four left moves empty "1234", and a wrapping move or a left move leaves the empty text
// alone, while a right move that does not wrap adds one blank.
TEST_F(SevenSegmentScrollTest, SingleMovesWithoutWrapping) {
    label.setText(QStringLiteral("12345"));
    label.moveRight(false);
    EXPECT_EQ(label.text(), QStringLiteral(" 1234"));

    label.setText(QStringLiteral("1234"));
    for (int i = 0; i < 4; ++i) {
        label.moveLeft(false);
    }
    EXPECT_EQ(label.text(), QString());
    label.moveLeft(false);
    label.moveLeft(true);
    label.moveRight(true);
    EXPECT_EQ(label.text(), QString()) << "an empty text stays empty";
    label.moveRight(false);
    EXPECT_EQ(label.text(), QStringLiteral(" "));
}

// grab() paints the label, so nothing is left to redraw. Rotating a one-character text by one cell
// leaves it as it was, so neither wrapping move may ask for a repaint.
TEST_F(SevenSegmentScrollTest, AWrappingMoveOfOneCharacterCostsNoRepaint) {
    label.setText(QStringLiteral("x"));
    label.grab();
    label.moveLeft(true);
    label.moveRight(true);
    EXPECT_EQ(label.text(), QStringLiteral("x"));
    EXPECT_FALSE(label.needsRedraw());
}

// The active flag reads the timer's state: a fresh switch-on starts it at 500 ms, interval 0 keeps
// it enabled but not ticking, and disabling the timer directly turns active off.
TEST_F(SevenSegmentScrollTest, ActiveAndIntervalAreViewsOfTheTimer) {
    label.scrolling().setActive(true);
    EXPECT_TRUE(label.scrollTimer().enabled());
    EXPECT_TRUE(label.scrollTimer().isTicking());
    EXPECT_EQ(label.scrollTimer().tickInterval(), 500);

    label.scrolling().setInterval(0);
    EXPECT_TRUE(label.scrolling().active());
    EXPECT_FALSE(label.scrollTimer().isTicking()) << "interval 0 produces no ticks";

    label.scrolling().setInterval(120);
    EXPECT_EQ(label.scrollTimer().interval(), 120u);
    EXPECT_TRUE(label.scrollTimer().isTicking());

    label.scrollTimer().setEnabled(false);
    EXPECT_FALSE(label.scrolling().active());
}

// Uses a real 1 ms interval and a 1 ms guard that polls the text. The final check accepts any
// number of steps, since each rotation of "123456" is a six-character substring of "123456123456".
TEST_F(SevenSegmentScrollTest, TheTimerDrivesTheTicks) {
    label.setText(QStringLiteral("123456"));
    QEventLoop loop;
    QTimer guard;
    // Polls the text, not the clock: the loop ends as soon as a tick has moved it.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (label.text() != QStringLiteral("123456")) {
            loop.quit();
        }
    });
    guard.start(1);
    // Ends the loop if no tick ever comes, so the test then fails on EXPECT_NE instead of hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    label.scrolling().setInterval(1);
    label.scrolling().setActive(true);
    loop.exec();
    EXPECT_EQ(label.text().size(), 6);
    EXPECT_NE(label.text(), QStringLiteral("123456"));
    EXPECT_TRUE(QStringLiteral("123456123456").contains(label.text()));
}

} // namespace
} // namespace tessaro
