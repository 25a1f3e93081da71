#include "controls/SevenSegmentLabel.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <vector>

namespace tessaro {
namespace {

using Direction = TZof7SegmentLabelScrollDirection;

QStringList Texts(std::initializer_list<const char16_t*> texts) {
    QStringList list;
    for (const char16_t* t : texts) {
        list << QString::fromUtf16(t);
    }
    return list;
}

class SevenSegmentScroll : public ::testing::Test {
protected:
    SevenSegmentScroll() { label.SetDigitCount(6); }

    QStringList Ticks(int count) {
        QStringList seen;
        for (int i = 0; i < count; ++i) {
            label.OnScrollTimer();
            seen << label.Text();
        }
        return seen;
    }

    TZof7SegmentLabel label;
};

TEST_F(SevenSegmentScroll, TicksRunTheTextRoundTheRowInEitherDirection) {
    struct Case {
        const char16_t* text;
        Direction direction;
        QStringList ticks;
    };
    const std::vector<Case> cases = {
        {u"000:00", Direction::sdLeft,
         Texts({u"00:000", u"0:0000", u":00000", u"00000:", u"0000:0", u"000:00"})},
        {u"000:00", Direction::sdRight,
         Texts({u"0000:0", u"00000:", u":00000", u"0:0000", u"00:000", u"000:00"})},
        // Shorter than the row: padded when switched on, so it runs through every cell.
        {u"abc", Direction::sdLeft, Texts({u"bc   a", u"c   ab", u"   abc"})},
        {u"abc", Direction::sdRight, Texts({u" abc  ", u"  abc ", u"   abc"})},
        {u"", Direction::sdLeft, Texts({u"      ", u"      "})},
        // Longer than the row: the whole text goes round, not only the shown part.
        {u"12345678", Direction::sdLeft, Texts({u"23456781", u"34567812"})},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        label.SetText(text);
        label.Scroll().SetDirection(c.direction);
        label.Scroll().SetActive(true);
        EXPECT_EQ(Ticks(static_cast<int>(c.ticks.size())), c.ticks);
        label.Scroll().SetActive(false);
        EXPECT_EQ(label.Text(), text) << "switching off restores the text";
    }
}

TEST_F(SevenSegmentScroll, ChangingDirectionReversesFromTheNextTick) {
    label.SetText(QStringLiteral("123456"));
    label.Scroll().SetActive(true);
    EXPECT_EQ(Ticks(2), Texts({u"234561", u"345612"}));
    label.Scroll().SetDirection(Direction::sdRight);
    EXPECT_EQ(Ticks(2), Texts({u"234561", u"123456"}));
}

TEST_F(SevenSegmentScroll, SwitchingOnTwiceKeepsTheFirstSavedText) {
    label.SetText(QStringLiteral("ab"));
    label.Scroll().SetActive(true);
    EXPECT_EQ(label.Text(), QStringLiteral("ab    "));
    EXPECT_TRUE(label.Scroll().Active());
    label.OnScrollTimer();
    label.Scroll().SetActive(true);
    EXPECT_EQ(label.Text(), QStringLiteral("b    a")) << "a second switch-on changes nothing";

    // Whatever other callers wrote meanwhile is replaced by the saved text.
    label.SetText(QStringLiteral("zzz"));
    label.Scroll().SetActive(false);
    EXPECT_FALSE(label.Scroll().Active());
    EXPECT_EQ(label.Text(), QStringLiteral("ab"));

    // Switching off again does not restore anything a second time.
    label.SetText(QStringLiteral("later"));
    label.Scroll().SetActive(false);
    EXPECT_EQ(label.Text(), QStringLiteral("later"));
}

TEST_F(SevenSegmentScroll, SingleMovesWithoutWrapping) {
    label.SetText(QStringLiteral("12345"));
    label.MoveRight(false);
    EXPECT_EQ(label.Text(), QStringLiteral(" 1234"));

    label.SetText(QStringLiteral("1234"));
    for (int i = 0; i < 4; ++i) {
        label.MoveLeft(false);
    }
    EXPECT_EQ(label.Text(), QString());
    label.MoveLeft(false);
    label.MoveLeft(true);
    label.MoveRight(true);
    EXPECT_EQ(label.Text(), QString()) << "an empty text stays empty";
    label.MoveRight(false);
    EXPECT_EQ(label.Text(), QStringLiteral(" "));
}

TEST_F(SevenSegmentScroll, AWrappingMoveOfOneCharacterCostsNoRepaint) {
    label.SetText(QStringLiteral("x"));
    label.grab();
    label.MoveLeft(true);
    label.MoveRight(true);
    EXPECT_EQ(label.Text(), QStringLiteral("x"));
    EXPECT_FALSE(label.Redraw());
}

TEST_F(SevenSegmentScroll, ActiveAndIntervalAreViewsOfTheTimer) {
    label.Scroll().SetActive(true);
    EXPECT_TRUE(label.ScrollTimer().Enabled());
    EXPECT_TRUE(label.ScrollTimer().IsTicking());
    EXPECT_EQ(label.ScrollTimer().TickInterval(), 500);

    label.Scroll().SetInterval(0);
    EXPECT_TRUE(label.Scroll().Active());
    EXPECT_FALSE(label.ScrollTimer().IsTicking()) << "interval 0 produces no ticks";

    label.Scroll().SetInterval(120);
    EXPECT_EQ(label.ScrollTimer().Interval(), 120u);
    EXPECT_TRUE(label.ScrollTimer().IsTicking());

    label.ScrollTimer().SetEnabled(false);
    EXPECT_FALSE(label.Scroll().Active());
}

TEST_F(SevenSegmentScroll, TheTimerDrivesTheTicks) {
    label.SetText(QStringLiteral("123456"));
    QEventLoop loop;
    QTimer guard;
    // Polls the text, not the clock: the loop ends as soon as a tick has moved it.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (label.Text() != QStringLiteral("123456")) {
            loop.quit();
        }
    });
    guard.start(1);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    label.Scroll().SetInterval(1);
    label.Scroll().SetActive(true);
    loop.exec();
    EXPECT_EQ(label.Text().size(), 6);
    EXPECT_NE(label.Text(), QStringLiteral("123456"));
    EXPECT_TRUE(QStringLiteral("123456123456").contains(label.Text()));
}

} // namespace
} // namespace tessaro
