// The break flow beyond one work period, as the engine runs it with a break gate: the warning
// before zero, a due break that waits for a pause in typing or while something holds it, and
// postponing with its limit. With the gate's rules left as they come, the alert opens at zero
// exactly as without a gate.
#include "core/BreakGate.h"
#include "core/IniFile.h"
#include "core/WorkIdleEngine.h"
#include "fakes/EngineUnderTest.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace tessaro {
namespace {

using testing::EngineUnderTest;

// A one-minute period whose alert closes by Start Working as soon as it opens (unless a test
// says otherwise); the user works with the mouse throughout.
class BreakGateEngineTest : public ::testing::Test, protected EngineUnderTest {
protected:
    BreakGateEngineTest() : EngineUnderTest(1, 3) {
        engine.setBreakGate(&gate);
        outputs.whileAlertOpen = [this] {
            if (closeAlertAtOnce)
                engine.onBreakAlertClosed();
        };
    }

    void work(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            probe.moveBy(1, 0);
            engine.tick();
        }
    }
    void type(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            probe.tapKey();
            engine.tick();
        }
    }
    void still(int seconds) {
        for (int i = 0; i < seconds; ++i)
            engine.tick();
    }
    // Seconds of mouse work until the alert opens, at most `limit`; -1 when it never does.
    int workUntilAlert(int limit) {
        const int before = outputs.alertsShown;
        for (int second = 1; second <= limit; ++second) {
            work(1);
            if (outputs.alertsShown > before)
                return second;
        }
        return -1;
    }

    BreakGate gate;
    bool closeAlertAtOnce = true;
};

TEST_F(BreakGateEngineTest, WithTheRulesAsTheyComeTheAlertOpensAtZeroAsAlways) {
    work(59);
    EXPECT_EQ(outputs.alertsShown, 0);
    work(1);
    EXPECT_EQ(outputs.alertsShown, 1);
    EXPECT_EQ(outputs.warnings, QList<qint64>());
    EXPECT_EQ(outputs.waitChanges, 0);
    EXPECT_EQ(outputs.workText, u"001:00");
}

TEST_F(BreakGateEngineTest, TheWarningComesOnceAtItsSecond) {
    gate.setRules({.warningSeconds = 30});
    work(29);
    EXPECT_TRUE(outputs.warnings.isEmpty());
    work(1);
    EXPECT_EQ(outputs.warnings, QList<qint64>{30});
    EXPECT_EQ(workUntilAlert(60), 30);
    EXPECT_EQ(outputs.warnings, QList<qint64>{30});
    // A warning as long as the period never comes: the period starts at it.
    gate.setRules({.warningSeconds = 120});
    EXPECT_EQ(workUntilAlert(60), 60);
    EXPECT_EQ(outputs.warnings, QList<qint64>{30});
}

TEST_F(BreakGateEngineTest, TheAlertWaitsForAPauseInTyping) {
    struct Case {
        const char* name;
        int typingBeforeZero; // seconds typed up to the tick before zero
        int quietBeforeZero;  // then seconds without a key before the zero tick
        int typingAfterZero;  // keys go on this long after zero
        int expectedWait;     // seconds after zero until the alert opens
    };
    // The last key goes down in the second before the tick that sees it.
    const Case cases[] = {
        {"no key for 3 s", 10, 3, 0, 0},
        {"the last key 2 s before zero", 10, 1, 0, 0},
        {"the last key in the second before zero", 10, 0, 0, 2},
        {"typing goes on for 20 s", 10, 0, 20, 22},
        {"typing never stops", 10, 0, 200, 60},
    };
    gate.setRules({.waitForTypingPause = true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.setRemainingWorkSeconds(c.typingBeforeZero + c.quietBeforeZero + 1);
        type(c.typingBeforeZero);
        still(c.quietBeforeZero);
        const int before = outputs.alertsShown;
        int waited = 0;
        // The zero tick, then a second at a time.
        for (;;) {
            if (waited < c.typingAfterZero)
                probe.tapKey();
            else
                probe.moveBy(1, 0);
            engine.tick();
            if (outputs.alertsShown > before)
                break;
            ++waited;
            ASSERT_LT(waited, 100);
        }
        EXPECT_EQ(waited, c.expectedWait);
        EXPECT_EQ(outputs.workText, u"001:00");
    }
}

TEST_F(BreakGateEngineTest, AHeldBreakOpensTenSecondsAfterTheLastSignalEnds) {
    gate.setRules({.holdBreaks = true, .maximumHoldSeconds = 3600});
    // The desktop's signals are read when the break falls due; the answer comes a moment later.
    outputs.whenBreakFallsDue = [this] { gate.setReadingPending(true); };
    work(59);
    work(1);
    EXPECT_EQ(outputs.alertsShown, 0) << "no alert before the first reading";
    EXPECT_TRUE(engine.isBreakWaiting());
    EXPECT_EQ(outputs.workText, u"000:00");
    gate.setHeldBy({QStringLiteral("microphone"), QStringLiteral("full-screen")});
    work(300);
    EXPECT_EQ(outputs.alertsShown, 0);
    EXPECT_EQ(gate.heldBy(), (QList<QString>{u"microphone"_qs, u"full-screen"_qs}));
    gate.setHeldBy({QStringLiteral("full-screen")});
    work(30);
    EXPECT_EQ(outputs.alertsShown, 0) << "one signal still holds";
    gate.setHeldBy({});
    EXPECT_EQ(workUntilAlert(60), 10);
    EXPECT_FALSE(engine.isBreakWaiting());
    EXPECT_EQ(outputs.workText, u"001:00");
}

TEST_F(BreakGateEngineTest, NothingHeldAtTheFirstReadingOpensTheAlertAtOnce) {
    gate.setRules({.holdBreaks = true});
    outputs.whenBreakFallsDue = [this] { gate.setHeldBy({}); };
    EXPECT_EQ(workUntilAlert(60), 60);
    EXPECT_EQ(outputs.waitChanges, 0);
}

TEST_F(BreakGateEngineTest, TheLongestHoldEndsTheDesktopsHoldButNotTheUsersOwn) {
    gate.setRules({.holdBreaks = true, .maximumHoldSeconds = 120});
    outputs.whenBreakFallsDue = [this] { gate.setHeldBy({QStringLiteral("do-not-disturb")}); };
    work(59);
    EXPECT_EQ(workUntilAlert(500), 1 + 120);

    gate.setManualHold(true);
    EXPECT_EQ(workUntilAlert(500), -1);
    EXPECT_EQ(gate.heldBy().value(0), u"manual");
    gate.setManualHold(false);
    // The desktop's hold counts from the zero, and is long over.
    EXPECT_EQ(workUntilAlert(20), 1);
}

TEST_F(BreakGateEngineTest, ARestOrASleepOvertakesAWaitingBreak) {
    gate.setRules({.holdBreaks = true});
    outputs.whenBreakFallsDue = [this] { gate.setHeldBy({QStringLiteral("camera")}); };
    work(60);
    ASSERT_TRUE(engine.isBreakWaiting());
    // Still for the idle minutes: a rest taken, the period starts again.
    still(3 * 60);
    EXPECT_FALSE(engine.isBreakWaiting());
    EXPECT_EQ(outputs.alertsShown, 0);
    EXPECT_EQ(outputs.workText, u"001:00");

    work(60);
    ASSERT_TRUE(engine.isBreakWaiting());
    engine.onPowerEvent(platform::PowerEvent::Suspending);
    engine.onPowerEvent(platform::PowerEvent::Resumed);
    EXPECT_FALSE(engine.isBreakWaiting());
    work(1);
    EXPECT_EQ(outputs.workText, u"001:00");
    EXPECT_EQ(outputs.alertsShown, 0);
}

TEST_F(BreakGateEngineTest, PostponingHasItsLimitAndATakenBreakStartsTheRowAgain) {
    gate.setRules({.postponeLimit = 2});
    closeAlertAtOnce = false;
    EXPECT_FALSE(engine.postponeBreak(300)) << "no break near";
    work(60);
    ASSERT_TRUE(engine.isAlertOpen());
    // Postponed from the alert: five more minutes, counted down as usual.
    EXPECT_TRUE(engine.postponeBreak(300));
    EXPECT_FALSE(engine.isAlertOpen());
    EXPECT_EQ(outputs.workText, u"005:00");
    EXPECT_TRUE(timer.active);
    EXPECT_EQ(workUntilAlert(400), 300);
    EXPECT_TRUE(engine.postponeBreak(120));
    EXPECT_EQ(workUntilAlert(400), 120);
    EXPECT_FALSE(engine.mayPostponeNow());
    EXPECT_FALSE(engine.postponeBreak(300)) << "the third in a row";
    EXPECT_TRUE(engine.isAlertOpen());
    engine.onBreakAlertClosed();
    EXPECT_EQ(gate.postponedInRow(), 0);

    // A rest by the idle rule is a break taken too.
    EXPECT_EQ(workUntilAlert(60), 60);
    EXPECT_TRUE(engine.postponeBreak(300));
    still(3 * 60);
    EXPECT_EQ(gate.postponedInRow(), 0);
}

TEST_F(BreakGateEngineTest, APostponeInTheWarningComesOnTopOfTheTimeLeft) {
    gate.setRules({.warningSeconds = 60, .postponeLimit = 2});
    work(1);
    EXPECT_TRUE(engine.mayPostponeNow()) << "a one-minute period is all warning";
    work(19);
    EXPECT_EQ(outputs.workText, u"000:40");
    EXPECT_TRUE(engine.postponeBreak(300));
    EXPECT_EQ(outputs.workText, u"005:40");
    EXPECT_EQ(workUntilAlert(400), 340);
}

TEST_F(BreakGateEngineTest, ATestAlertOrABreakAskedForWaitsForNothing) {
    gate.setRules({.holdBreaks = true});
    gate.setManualHold(true);
    work(30);
    engine.testAlert();
    work(1);
    EXPECT_EQ(outputs.alertsShown, 1);
    work(60);
    ASSERT_TRUE(engine.isBreakWaiting());
    engine.openBreakAlertNow();
    EXPECT_EQ(outputs.alertsShown, 2);
    EXPECT_FALSE(engine.isBreakWaiting());
}

} // namespace
} // namespace tessaro
