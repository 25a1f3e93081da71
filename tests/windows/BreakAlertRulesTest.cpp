#include "windows/BreakAlertRules.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

const QString kStart = QStringLiteral("Arbeit beginnen");

TEST(BreakAlertCountdown, EachCaptionLeadsToTheNext) {
    struct Case {
        const char16_t* before;
        QString after;
        bool enable;
        bool sound;
    };
    const Case cases[] = {
        {u"5", QStringLiteral("4"), false, true},
        {u"4", QStringLiteral("3"), false, false},
        {u"3", QStringLiteral("2"), false, false},
        {u"2", QStringLiteral("1"), false, false},
        {u"1", kStart, true, false},
        // Once the countdown is over, later ticks change nothing and play nothing.
        {u"Arbeit beginnen", kStart, false, false},
        {u"0", QStringLiteral("0"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.before).toStdString());
        const CountdownStep step = countdownStep(QString::fromUtf16(c.before), kStart);
        EXPECT_EQ(step.caption, c.after);
        EXPECT_EQ(step.enableButton, c.enable);
        EXPECT_EQ(step.playSound, c.sound);
    }
}

TEST(BreakAlertClock, EmptyForNineSecondsThenHoursMinutesSecondsModulo24Hours) {
    const std::pair<qint64, const char16_t*> cases[] = {
        {1, u""},
        {9, u""},
        {10, u"00:00:10"},
        {59, u"00:00:59"},
        {61, u"00:01:01"},
        {3600, u"01:00:00"},
        {86399, u"23:59:59"},
        {86400, u"00:00:00"},
        {86400 + 3 * 3600 + 7, u"03:00:07"},
    };
    for (const auto& [seconds, text] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(breakClockText(seconds), QString::fromUtf16(text));
    }
}

TEST(BreakAlertIgnore, HalvesTheOuterSizeIntoTheTopRightCornerOfTheWholeScreen) {
    EXPECT_EQ(ignoredAlertFrame(QSize(603, 409), QRect(0, 0, 1920, 1080)),
              QRect(1920 - 301, 0, 301, 204));
    EXPECT_EQ(ignoredAlertFrame(QSize(597, 380), QRect(1920, 0, 1280, 1024)),
              QRect(1920 + 1280 - 298, 0, 298, 190));
}

} // namespace
} // namespace tessaro
