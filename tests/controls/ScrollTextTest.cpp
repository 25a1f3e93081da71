/*
 * Checks the scrolling helpers for a text of cells. Each one-step move left or right is tested
 * with and without wrap-around. Repeated wrapping moves must come back to the start, and padding
 * must add trailing spaces but never cut.
 */
#include "controls/ScrollText.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace tessaro {
namespace {

struct MoveCase {
    const char16_t* text;
    bool loop;
    const char16_t* left;
    const char16_t* right;
};

// Without loop, a left move drops the first character, and a right move drops the last and puts a
// space in front, so "abcde" gives "bcde" and " abcd". An empty text still gains that space on the
// right.
TEST(ScrollText, OneStepEitherWay) {
    const MoveCase cases[] = {
        {u"000:00", true, u"00:000", u"0000:0"},
        {u"abcde", true, u"bcdea", u"eabcd"},
        {u"abcde", false, u"bcde", u" abcd"},
        {u"x", true, u"x", u"x"},
        {u"x", false, u"", u" "},
        {u"", true, u"", u""},
        {u"", false, u"", u" "},
    };
    for (const MoveCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(textMovedLeft(text, c.loop), QString::fromUtf16(c.left))
            << text.toStdString() << " loop " << c.loop;
        EXPECT_EQ(textMovedRight(text, c.loop), QString::fromUtf16(c.right))
            << text.toStdString() << " loop " << c.loop;
    }
}

// Six left steps on a six-character text pass through every rotation once and end on the start;
// five right steps on five characters do the same.
TEST(ScrollText, WrappingMovesRunRoundTheRing) {
    QString left = QStringLiteral("000:00");
    QStringList seen;
    for (int tick = 0; tick < 6; ++tick) {
        left = textMovedLeft(left, true);
        seen << left;
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("00:000"), QStringLiteral("0:0000"),
                                 QStringLiteral(":00000"), QStringLiteral("00000:"),
                                 QStringLiteral("0000:0"), QStringLiteral("000:00")}));

    QString right = QStringLiteral("12345");
    for (int tick = 0; tick < 5; ++tick) {
        right = textMovedRight(right, true);
    }
    EXPECT_EQ(right, QStringLiteral("12345"));
}

// Only spaces are appended, up to the cell count: "abc" at 6 gains three, and a text as long or
// longer comes back unchanged.
TEST(ScrollText, PaddingFillsTheRowOnly) {
    EXPECT_EQ(textPaddedToCells(QStringLiteral("abc"), 6), QStringLiteral("abc   "));
    EXPECT_EQ(textPaddedToCells(QString(), 3), QStringLiteral("   "));
    EXPECT_EQ(textPaddedToCells(QStringLiteral("abcdef"), 6), QStringLiteral("abcdef"));
    EXPECT_EQ(textPaddedToCells(QStringLiteral("abcdefg"), 6), QStringLiteral("abcdefg"));
}

} // namespace
} // namespace tessaro
