/*
 * Table tests for the alert's window-free rules: the countdown caption sequence with its button
 * and sound flags, the break-clock text, where an ignored alert shrinks to, and when a key may
 * press a button given the focus and typing times. Each row runs under its own SCOPED_TRACE, so a
 * failure names the row it came from.
 */
#include "windows/BreakAlertRules.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace tessaro {
namespace {

// Passed to countdownStep as the caption the countdown ends on; the rule returns it after "1" and
// keeps returning it afterwards.
const QString kStart = QStringLiteral("Arbeit beginnen");

TEST(BreakAlertCountdown, EachCaptionLeadsToTheNext) {
    struct Case {
        const char16_t* before;
        QString after;
        bool enable;
        bool sound;
    };
    // Only the step from "5" to "4" plays the sound and only "1" to the start caption enables the
    // button; a caption outside the countdown, like "0", comes back unchanged with both flags off.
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

// Below ten seconds the text is empty; from ten on it is HH:MM:SS of the seconds modulo 86400, so
// 86400 + 3·3600 + 7 gives 03:00:07.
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

// Both sides are halved by integer division, 603/2 = 301 and 409/2 = 204, with the right edge on
// the screen's right, 1920 - 301 = 1619, and the top on the screen's top; the second screen starts
// at x 1920.
TEST(BreakAlertIgnore, HalvesTheOuterSizeIntoTheTopRightCornerOfTheWholeScreen) {
    EXPECT_EQ(ignoredAlertFrame(QSize(603, 409), QRect(0, 0, 1920, 1080)),
              QRect(1920 - 301, 0, 301, 204));
    EXPECT_EQ(ignoredAlertFrame(QSize(597, 380), QRect(1920, 0, 1280, 1024)),
              QRect(1920 + 1280 - 298, 0, 298, 190));
}

// Each case: when the alert gained the focus (none: it never did), the times of the keys that
// reached it, and whether the last of them may press a button.
TEST(BreakAlertKeys, OnlyAKeyAfterASecondOfFocusAndASecondOfStillnessPresses) {
    struct Case {
        const char* what;
        std::optional<qint64> focusedAt;
        std::vector<qint64> keys;
        bool lastMayPress;
    };
    // A key counts only at least 1000 ms after the focus and at least 1000 ms after the key before
    // it; the held key's 30 ms gaps never reach that, although its focus is two seconds old.
    const Case cases[] = {
        {"never focused", std::nullopt, {5000}, false},
        {"a key as the focus arrives", 1000, {1000}, false},
        {"just under a second of focus", 1000, {1999}, false},
        {"a second of focus, first key", 1000, {2000}, true},
        {"typing straight on into the alert", 1000, {1200, 1500, 1800, 2100, 2400}, false},
        {"a pause of a second after typing", 1000, {1200, 1500, 2500}, true},
        {"a pause just under a second", 1000, {1200, 2199}, false},
        {"a held key repeating", 1000, {3000, 3030, 3060, 3090}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeliberateKeyRule rule;
        if (c.focusedAt)
            rule.focusGained(*c.focusedAt);
        bool last = false;
        for (const qint64 key : c.keys)
            last = rule.keyMayPress(key);
        EXPECT_EQ(last, c.lastMayPress);
    }
}

TEST(BreakAlertKeys, LosingTheFocusStartsTheSecondAgain) {
    DeliberateKeyRule rule;
    rule.focusGained(0);
    rule.focusLost();
    EXPECT_FALSE(rule.keyMayPress(5000));
    rule.focusGained(6000);
    // Focus regained a moment ago: the earlier focus does not count.
    EXPECT_FALSE(rule.keyMayPress(7500 - 600));
    EXPECT_TRUE(rule.keyMayPress(8000));
}

} // namespace
} // namespace tessaro
