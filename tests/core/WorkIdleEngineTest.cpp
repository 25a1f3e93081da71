/*
 * Drives the work and idle countdown one tick at a time through EngineUnderTest, which supplies a
 * probe for the cursor and keys, a timer, recording outputs, a log and a settings file. Each test
 * moves the probe or taps a key, calls tick(), and then checks remainingWorkSeconds, idleSeconds,
 * the read-out texts, the output counters and the timer's state. The outputs' whileAlertOpen
 * callback runs while an alert is shown, so tests issue menu commands and close the alert from
 * inside it. Text formats are checked apart, through readoutText and trayMinutesText.
 */
#include "core/WorkIdleEngine.h"

#include "core/IniFile.h"
#include "fakes/EngineUnderTest.h"

#include <functional>
#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace tessaro {
namespace {

using testing::EngineUnderTest;
using testing::FakeEngineOutputs;

// An engine as start-up leaves it: 20 and 3 minutes, the full period, the cursor captured.
class EngineTest : public ::testing::Test, protected EngineUnderTest {
protected:
    // 20 work minutes and 3 idle minutes, so the tests work with 1200 and 180 seconds.
    EngineTest() : EngineUnderTest(20, 3) {}

    // Sets up start-up for other lengths, e.g. start(1, 3) gives a 60-second period with a
    // 180-second idle threshold; the cursor is captured last, after the counters are set.
    void start(qint64 minutes, qint64 idleMinutes) {
        engine.setWorkMinutes(minutes);
        engine.setIdleMinutes(idleMinutes);
        engine.setRemainingWorkSeconds(minutes * 60);
        engine.captureCursor();
    }

    // One second of the user working with the mouse.
    void tickWithMovement() {
        // A one-pixel step, so each tick sees a cursor that differs from the last one.
        probe.moveBy(1, 0);
        engine.tick();
    }
    // Ticks with the probe unchanged, so each one counts as idle.
    void idleTicks(int count) {
        for (int i = 0; i < count; ++i)
            engine.tick();
    }
};

// The read-out pads minutes to three digits and the hint does not; 60000 seconds is 1000 minutes,
// so both need four digits, while 59999 is 999:59.
TEST(EngineTextFormats, ReadoutPadsMinutesAndHintDoesNot) {
    struct Case {
        qint64 seconds;
        const char16_t* readout;
        const char16_t* hint;
    } cases[] = {
        {1199, u"019:59", u"19:59"},   {307, u"005:07", u"5:07"}, {60000, u"1000:00", u"1000:00"},
        {0, u"000:00", u"0:00"},       {9, u"000:09", u"0:09"},   {600, u"010:00", u"10:00"},
        {59999, u"999:59", u"999:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(readoutText(c.seconds), QString::fromUtf16(c.readout));
        EXPECT_EQ(trayMinutesText(c.seconds), QString::fromUtf16(c.hint));
    }
}

// 500 idle ticks, well past the 180-second threshold, neither count down nor restart before the
// first movement.
TEST_F(EngineTest, HoldsTheFullPeriodUntilTheFirstActivity) {
    idleTicks(500);
    EXPECT_TRUE(engine.noActivityYet());
    EXPECT_EQ(outputs.workText, u"020:00");
    EXPECT_EQ(outputs.trayHint, u"Tessaro\rNext Rest: 20:00");

    tickWithMovement();
    EXPECT_FALSE(engine.noActivityYet());
    EXPECT_EQ(outputs.workText, u"019:59");
    engine.tick();
    EXPECT_EQ(outputs.workText, u"019:58");
}

TEST_F(EngineTest, RestartsOnTheIdleTickThatReachesTheThresholdNotBefore) {
    tickWithMovement();
    // One movement gives 1199; 179 idle ticks later 1199 - 179 = 1020 = 1200 - 180, and the 180th
    // idle tick restores 1200 instead of counting on.
    idleTicks(179);
    EXPECT_EQ(engine.idleSeconds(), 179);
    EXPECT_EQ(engine.remainingWorkSeconds(), 1200 - 180);

    engine.tick();
    EXPECT_EQ(engine.idleSeconds(), 180);
    EXPECT_EQ(engine.remainingWorkSeconds(), 1200);
    EXPECT_EQ(outputs.workText, u"020:00");

    // Held by idleness: every further idle tick restarts again.
    idleTicks(10);
    EXPECT_EQ(engine.remainingWorkSeconds(), 1200);
    // Activity counts down from the full period again.
    tickWithMovement();
    EXPECT_EQ(engine.remainingWorkSeconds(), 1199);
}

TEST_F(EngineTest, AHeldKeyKeepsTheUserActiveWithoutMouseMovement) {
    tickWithMovement();
    probe.keyDown = true;
    // Each tick sees the key down, clears idle time, and then counts the tick without movement, so
    // idle stays at 1 while work falls to 1199 - 400 = 799.
    for (int second = 0; second < 400; ++second) {
        engine.tick();
        // Zeroed by the key, then counted by the tick without movement.
        ASSERT_EQ(engine.idleSeconds(), 1);
    }
    EXPECT_EQ(engine.remainingWorkSeconds(), 1199 - 400);
    // Each tick asks once: no polling in between.
    EXPECT_EQ(probe.keyQuestions, 401);

    probe.keyDown = false;
    // After release, idle counts on from 1: 1 + 3 = 4.
    idleTicks(3);
    EXPECT_EQ(engine.idleSeconds(), 4);
}

TEST_F(EngineTest, AKeyPressedAndReleasedBetweenTwoTicksIsActivity) {
    const struct {
        const char* when;
        int idleBefore;
    } cases[] = {
        {"early in the idle time", 5},
        // The tick that would have restarted the period sees the key first.
        {"one second before the threshold", 179},
    };
    // The 179 case is the tick that would otherwise restart the period; the tap must win over the
    // threshold.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        // Resets between cases so that each one starts from the full period.
        engine.resetWorkTime();
        tickWithMovement();
        idleTicks(c.idleBefore);
        const qint64 remaining = engine.remainingWorkSeconds();
        probe.tapKey();
        engine.tick();
        EXPECT_EQ(engine.idleSeconds(), 1);
        EXPECT_EQ(engine.remainingWorkSeconds(), remaining - 1);
        // Taken once: the next quiet tick counts on.
        engine.tick();
        EXPECT_EQ(engine.idleSeconds(), 2);
    }
}

// A key alone, with no movement yet, starts the count from 1200.
TEST_F(EngineTest, KeyPressBeforeAnyMovementStartsCounting) {
    idleTicks(3);
    probe.tapKey();
    engine.tick();
    EXPECT_FALSE(engine.noActivityYet());
    EXPECT_EQ(outputs.workText, u"019:59");
}

TEST_F(EngineTest, MovementOnOneAxisIsActivity) {
    tickWithMovement();
    idleTicks(5);
    probe.moveBy(0, -3);
    engine.tick();
    EXPECT_EQ(engine.idleSeconds(), 0);
}

// After the reset the cursor cannot be read; the first tick counts the jump to the origin as
// movement, and later ticks see the origin again and count as idle.
TEST_F(EngineTest, AnUnreadableCursorCountsAsOriginSoIdleTimeAccumulates) {
    tickWithMovement();
    probe.cursor.reset();
    engine.tick(); // (100+n, 100) -> (0, 0): a movement
    EXPECT_EQ(engine.idleSeconds(), 0);
    idleTicks(3);
    EXPECT_EQ(engine.idleSeconds(), 3);
}

// The settings file is read on every tick. No file, an empty value, quoted spaces and a quoted tab
// with a control byte all leave the idle read-out unwritten; "ON" and "no" both turn it on. The
// work read-out is written once per tick in each case.
TEST_F(EngineTest, ShowIdleTimeDecidesEveryTickWhetherTheIdleReadoutIsWritten) {
    struct Case {
        const char* fileText; // nullptr: no file at all
        bool idleWritten;
    } cases[] = {
        {nullptr, false},
        {"[Settings]\nShowIdleTime=ON\n", true},
        {"[Settings]\nShowIdleTime=no\n", true},
        {"[Settings]\nShowIdleTime=\n", false},
        {"[Settings]\nShowIdleTime=\"   \"\n", false},
        {"[Settings]\nShowIdleTime=\"\t\x01\"\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileText ? c.fileText : "(no file)");
        // Removed on each pass so that no file carries over from the previous case.
        QFile::remove(settings.fileName());
        if (c.fileText) {
            QFile file(settings.fileName());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.fileText);
        }
        outputs.idleWrites = 0;
        const int workBefore = outputs.workWrites;
        engine.tick();
        EXPECT_EQ(outputs.workWrites, workBefore + 1);
        EXPECT_EQ(outputs.idleWrites, c.idleWritten ? 1 : 0);
    }
}

// With the work output failing, the idle text still reaches 000:02 and the countdown reaches 1199
// - 2 = 1197; then a failing idle output still lets the work text reach 019:56.
TEST_F(EngineTest, AFailingReadoutDoesNotStopTheOtherNorTheTick) {
    settings.writeString(QStringLiteral("Settings"), QStringLiteral("ShowIdleTime"),
                         QStringLiteral("ON"));
    tickWithMovement();
    outputs.failWorkText = true;
    idleTicks(2);
    EXPECT_EQ(outputs.idleText, u"000:02");
    EXPECT_EQ(engine.remainingWorkSeconds(), 1197);

    outputs.failWorkText = false;
    outputs.failIdleText = true;
    engine.tick();
    EXPECT_EQ(outputs.workText, u"019:56");
}

// A 60-second period: the first movement leaves 59 and 58 more leave 1, so the next tick reaches
// exactly 0 and opens the alert. The timer is off while it is open, and closing it switches the
// timer on and runs one tick from 61, which shows 001:00.
TEST_F(EngineTest, AlertOpensOnlyAtExactlyZeroWithTheTimerOffAndClosingStartsAFreshPeriod) {
    start(1, 3);
    tickWithMovement();
    bool timerWasOffDuringAlert = false;
    QString readoutDuringAlert;
    outputs.whileAlertOpen = [&] {
        timerWasOffDuringAlert = !timer.active;
        readoutDuringAlert = outputs.workText;
        engine.onBreakAlertClosed();
    };
    for (int i = 0; i < 58; ++i)
        tickWithMovement();
    EXPECT_EQ(outputs.alertsShown, 0);
    EXPECT_EQ(outputs.workText, u"000:01");

    tickWithMovement();
    EXPECT_EQ(outputs.alertsShown, 1);
    EXPECT_TRUE(timerWasOffDuringAlert);
    EXPECT_EQ(readoutDuringAlert, u"000:00");
    // The close ran one tick at once and switched the timer back on.
    EXPECT_EQ(outputs.workText, u"001:00");
    EXPECT_TRUE(timer.active);
}

// The tray menu stays usable while the alert is open; none of its counting commands may start
// the tick then, and a tick that arrives all the same leaves everything as it was.
TEST_F(EngineTest, NoTickRunsWhileTheAlertIsOpenWhateverTheMenuDoes) {
    struct Case {
        const char* name;
        std::function<void(WorkIdleEngine&)> commands;
        bool enabledAfterwards;
    } cases[] = {
        {"Enable off and on",
         [](WorkIdleEngine& e) {
             e.toggleCounting();
             e.toggleCounting();
         },
         true},
        {"Enable off", [](WorkIdleEngine& e) { e.toggleCounting(); }, false},
        {"Enable off, then Reset Work Time",
         [](WorkIdleEngine& e) {
             e.toggleCounting();
             e.resetWorkTime();
         },
         true},
        {"Test Alert", [](WorkIdleEngine& e) { e.testAlert(); }, true},
        {"Enable off, then Test Alert",
         [](WorkIdleEngine& e) {
             e.toggleCounting();
             e.testAlert();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Enables again if the previous case left counting off, so every case starts enabled.
        if (!engine.isEnabled())
            engine.toggleCounting();
        start(1, 3);
        outputs = FakeEngineOutputs{};
        bool timerRanDuringAlert = false;
        QString readoutDuringAlert;
        // Stays below zero if the alert callback never runs, so the EXPECT_GE check also proves
        // that it ran.
        qint64 remainingDuringAlert = -99;
        outputs.whileAlertOpen = [&] {
            c.commands(engine);
            timerRanDuringAlert = timer.active;
            // As if the timer had fired regardless, with the user moving the mouse.
            for (int i = 0; i < 5; ++i)
                tickWithMovement();
            readoutDuringAlert = outputs.workText;
            remainingDuringAlert = engine.remainingWorkSeconds();
            engine.onBreakAlertClosed();
        };
        // The 60th moving tick brings the 60-second period to zero and opens the alert.
        for (int i = 0; i < 60; ++i)
            tickWithMovement();

        EXPECT_EQ(outputs.alertsShown, 1);
        EXPECT_FALSE(timerRanDuringAlert);
        EXPECT_EQ(readoutDuringAlert, u"000:00");
        EXPECT_GE(remainingDuringAlert, 0);
        EXPECT_EQ(engine.isEnabled(), c.enabledAfterwards);
        EXPECT_EQ(timer.active, c.enabledAfterwards);
        EXPECT_EQ(outputs.workText, c.enabledAfterwards ? u"001:00" : u"000:00");
        // Closing the alert resets the countdown to 61; an enabled engine then runs one tick to
        // 60, while a disabled one stays at 61 and keeps 000:00.
        EXPECT_EQ(engine.remainingWorkSeconds(), c.enabledAfterwards ? 60 : 61);
    }
}

// After one tick 59999 seconds show as 999:59, and a reset shows the full 60000 as 1000:00 in both
// the read-out and the tray hint.
TEST_F(EngineTest, WorkPeriodsOfAThousandMinutesShowFourDigits) {
    start(1000, 3);
    tickWithMovement();
    EXPECT_EQ(outputs.workText, u"999:59");
    engine.resetWorkTime();
    EXPECT_EQ(outputs.workText, u"1000:00");
    EXPECT_EQ(outputs.trayHint, u"Tessaro\rNext Rest: 1000:00");
}

// After 200 idle seconds, past the 180 threshold, the next tick restarts at 1200 and no alert
// opens.
TEST_F(EngineTest, TestAlertAfterTheIdleThresholdRestartsInsteadOfAlerting) {
    tickWithMovement();
    idleTicks(200);
    engine.testAlert();
    engine.tick();
    EXPECT_EQ(outputs.alertsShown, 0);
    EXPECT_EQ(engine.remainingWorkSeconds(), 1200);
}

// testAlert turns the timer on for the alert's tick; after the close, counting stays off, and the
// countdown is 1200 + 1 = 1201 with no tick run, so the text stays 000:00.
TEST_F(EngineTest, TestAlertWhileDisabledAlertsOnceAndLeavesCountingOff) {
    tickWithMovement();
    engine.toggleCounting();
    ASSERT_FALSE(timer.active);
    ASSERT_FALSE(outputs.countingLookEnabled);

    outputs.whileAlertOpen = [&] { engine.onBreakAlertClosed(); };
    engine.testAlert();
    EXPECT_TRUE(timer.active);
    tickWithMovement();
    EXPECT_EQ(outputs.alertsShown, 1);
    EXPECT_FALSE(timer.active);
    EXPECT_FALSE(engine.isEnabled());
    // The close reset the countdown but ran no tick: the read-outs keep their last text.
    EXPECT_EQ(engine.remainingWorkSeconds(), 1201);
    EXPECT_EQ(outputs.workText, u"000:00");
}

// Disabling freezes the counters at 1199 - 4 = 1195; the key tapped while disabled is seen at the
// first tick after resuming, giving idle 1 and 1194.
TEST_F(EngineTest, EnableFreezesAndResumesTheCountersWithoutResettingThem) {
    tickWithMovement();
    idleTicks(4);
    engine.toggleCounting();
    EXPECT_FALSE(engine.isEnabled());
    EXPECT_FALSE(timer.active);
    EXPECT_EQ(engine.remainingWorkSeconds(), 1195);
    // A key pressed while disabled still counts, at the first tick after counting resumes.
    probe.tapKey();

    engine.toggleCounting();
    EXPECT_TRUE(engine.isEnabled());
    EXPECT_TRUE(timer.active);
    EXPECT_TRUE(outputs.countingLookEnabled);
    EXPECT_EQ(engine.remainingWorkSeconds(), 1195);
    engine.tick();
    EXPECT_EQ(engine.idleSeconds(), 1);
    EXPECT_EQ(engine.remainingWorkSeconds(), 1194);
}

// Resetting while disabled turns counting on, restarts the timer and shows 020:00 at once, without
// waiting for a tick.
TEST_F(EngineTest, ResetWorkTimeWhileDisabledEnablesAndShowsTheFullPeriodAtOnce) {
    tickWithMovement();
    tickWithMovement();
    engine.toggleCounting();
    const int restartsBefore = timer.restarts;
    engine.resetWorkTime();
    EXPECT_TRUE(engine.isEnabled());
    EXPECT_TRUE(outputs.countingLookEnabled);
    EXPECT_TRUE(timer.active);
    EXPECT_GT(timer.restarts, restartsBefore);
    EXPECT_EQ(outputs.workText, u"020:00");
}

// Sleep keeps the counters, 1199 - 30 = 1169 and idle 30, and logs both events; the first tick
// after waking shows the full period instead of 019:59.
TEST_F(EngineTest, SleepAndWakeAreLoggedAndWakingRestartsThePeriod) {
    tickWithMovement();
    idleTicks(30);
    engine.onPowerEvent(platform::PowerEvent::Suspending);
    EXPECT_EQ(engine.remainingWorkSeconds(), 1169);
    engine.onPowerEvent(platform::PowerEvent::Resumed);
    EXPECT_EQ(log.messages, (QStringList{QStringLiteral("Computer is getting sleep."),
                                         QStringLiteral("Computer woke from sleep.")}));
    EXPECT_EQ(engine.idleSeconds(), 30);
    tickWithMovement();
    EXPECT_EQ(outputs.workText, u"020:00");
}

// With a zero idle threshold every tick restarts, even with movement, so the one-minute period
// stays at 001:00 and no alert ever opens.
TEST_F(EngineTest, IdleMinutesZeroRestartsOnEveryTickSoNoAlertEverOpens) {
    start(1, 0);
    for (int i = 0; i < 300; ++i)
        tickWithMovement();
    EXPECT_EQ(outputs.alertsShown, 0);
    EXPECT_EQ(outputs.workText, u"001:00");
}

} // namespace
} // namespace tessaro
