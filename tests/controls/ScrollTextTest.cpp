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
        EXPECT_EQ(TextMovedLeft(text, c.loop), QString::fromUtf16(c.left))
            << text.toStdString() << " loop " << c.loop;
        EXPECT_EQ(TextMovedRight(text, c.loop), QString::fromUtf16(c.right))
            << text.toStdString() << " loop " << c.loop;
    }
}

TEST(ScrollText, WrappingMovesRunRoundTheRing) {
    QString left = QStringLiteral("000:00");
    QStringList seen;
    for (int tick = 0; tick < 6; ++tick) {
        left = TextMovedLeft(left, true);
        seen << left;
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("00:000"), QStringLiteral("0:0000"),
                                 QStringLiteral(":00000"), QStringLiteral("00000:"),
                                 QStringLiteral("0000:0"), QStringLiteral("000:00")}));

    QString right = QStringLiteral("12345");
    for (int tick = 0; tick < 5; ++tick) {
        right = TextMovedRight(right, true);
    }
    EXPECT_EQ(right, QStringLiteral("12345"));
}

TEST(ScrollText, PaddingFillsTheRowOnly) {
    EXPECT_EQ(TextPaddedToCells(QStringLiteral("abc"), 6), QStringLiteral("abc   "));
    EXPECT_EQ(TextPaddedToCells(QString(), 3), QStringLiteral("   "));
    EXPECT_EQ(TextPaddedToCells(QStringLiteral("abcdef"), 6), QStringLiteral("abcdef"));
    EXPECT_EQ(TextPaddedToCells(QStringLiteral("abcdefg"), 6), QStringLiteral("abcdefg"));
}

} // namespace
} // namespace tessaro
