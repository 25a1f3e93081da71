/*
 * Runs the engine with a HistoryRecorder attached and checks the rows the recorder writes to a
 * FakeHistoryStore as work, idleness, the break alert, a pause, a reset, sleep and a postponed
 * break go by. The recorder's clock reads start plus the seconds counter, and working and still
 * each add one second before every tick, so a row written on tick n carries at(n). working also
 * moves the probe one step per tick, which the engine takes as activity; still leaves it where it
 * is.
 */
#include "core/HistoryRecorder.h"
#include "fakes/EngineUnderTest.h"
#include "fakes/FakeHistoryStore.h"
#include "support/HistoryPrinters.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QTimeZone>

namespace tessaro {
namespace {

using testing::EngineUnderTest;
using testing::FakeHistoryStore;

// The engine as the program runs it, 20 and 3 minutes, writing its history; each tick is one
// second on the recorder's clock.
class EngineHistoryTest : public ::testing::Test, protected EngineUnderTest {
protected:
    // Members are built in declaration order, so store, start and seconds already exist when
    // recorder captures them; the engine comes from the EngineUnderTest base, set to 20 and 3
    // minutes.
    EngineHistoryTest()
        : EngineUnderTest(20, 3), recorder(store, [this] { return start.addSecs(seconds); }) {
        engine.setHistory(&recorder);
        timer.setActive(true);
    }

    void working(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            ++seconds;
            probe.moveBy(1, 0);
            engine.tick();
        }
    }
    void still(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            ++seconds;
            engine.tick();
        }
    }
    QDateTime at(qint64 second) const { return start.addSecs(second); }

    FakeHistoryStore store;
    const QDateTime start{QDate(2026, 12, 17), QTime(9, 0), QTimeZone("Europe/Berlin")};
    qint64 seconds = 0;
    HistoryRecorder recorder;
};

TEST_F(EngineHistoryTest, aRestTheIdleRuleSeesIsOneNaturalBreakWrittenOnce) {
    still(30); // nobody there yet: no period
    working(600);
    still(180);
    ASSERT_EQ(store.rows.periods.size(), 1);
    // Worked: 30 still ticks leave seconds at 30, so working runs from tick 31 to 630. The 180
    // still ticks then meet the 3-minute rule, and the period ends at the last activity, not when
    // the rule fires.
    EXPECT_EQ(store.rows.periods[0], (WorkPeriod{at(31), at(630), PeriodEnding::naturalBreak}));
    still(300);
    EXPECT_EQ(store.count(), 1) << "the idle ticks after the restart write nothing";

    working(10);
    ASSERT_EQ(store.rows.breaks.size(), 1);
    // 630 seconds, plus 180 and then 300 still ones, put the first working tick at 1111; that tick
    // ends the break as rested, with no alert moment, and opens the next period.
    EXPECT_EQ(store.rows.breaks[0],
              (BreakRecord{at(630), std::nullopt, at(1111), BreakEnding::rested, 0, 0, 0, {}}));
    EXPECT_EQ(recorder.periodStartedAt(), at(1111));
}

TEST_F(EngineHistoryTest, theAlertEndsThePeriodAndItsCloseStartsTheNext) {
    // Runs while the alert is up: 200 seconds pass, and the recorder hears Start Working before
    // the engine learns the alert closed, so the break ends at 1400 with 200 seconds open.
    outputs.whileAlertOpen = [this] {
        seconds += 200;
        recorder.alertClosed(HistoryRecorder::AlertClose::startWorking, 200);
        engine.onBreakAlertClosed();
    };
    working(20 * 60);
    ASSERT_EQ(outputs.alertsShown, 1);
    ASSERT_EQ(store.rows.periods.size(), 1);
    EXPECT_EQ(store.rows.periods[0], (WorkPeriod{at(1), at(1200), PeriodEnding::alert}));
    ASSERT_EQ(store.rows.breaks.size(), 1);
    EXPECT_EQ(
        store.rows.breaks[0],
        (BreakRecord{at(1200), at(1200), at(1400), BreakEnding::startWorking, 200, 0, 0, {}}));
    EXPECT_EQ(recorder.periodStartedAt(), at(1400));
}

TEST_F(EngineHistoryTest, countingOffResetAndSleepEachCloseWhatIsOpen) {
    working(100);
    engine.toggleCounting(); // off: a pause begins
    seconds += 50;
    engine.resetWorkTime(); // the reset ends the pause and starts a period
    working(100);
    engine.onPowerEvent(platform::PowerEvent::Suspending);
    seconds += 3600;
    engine.onPowerEvent(platform::PowerEvent::Resumed);

    // The reset at 150 ends the pause and opens a period, 100 working ticks bring it to 250, and
    // suspending ends it there; the hour asleep adds no row.
    const QList<WorkPeriod> expectedPeriods = {{at(1), at(100), PeriodEnding::pause},
                                               {at(150), at(250), PeriodEnding::sleep}};
    EXPECT_EQ(store.rows.periods, expectedPeriods);
    ASSERT_EQ(store.rows.pauses.size(), 1);
    EXPECT_EQ(store.rows.pauses[0],
              (PauseRecord{at(100), std::nullopt, at(150), PauseEnding::reset}));
    EXPECT_EQ(recorder.periodStartedAt(), at(3850)) << "waking starts the next period";
}

TEST_F(EngineHistoryTest, postponingTheWaitingBreakIsWrittenAndWorkGoesOn) {
    BreakGate gate;
    engine.setBreakGate(&gate);
    // The manual hold keeps the break waiting past the 20 minutes, so it can be postponed, giving
    // one break row.
    gate.setManualHold(true);
    working(20 * 60 + 5);
    ASSERT_TRUE(engine.isBreakWaiting());
    ASSERT_TRUE(engine.postponeBreak(300));
    ASSERT_EQ(store.rows.breaks.size(), 1);
    EXPECT_EQ(store.rows.breaks[0].ending, BreakEnding::postponed);
    EXPECT_EQ(store.rows.breaks[0].postponedSeconds, 300);
    EXPECT_TRUE(store.rows.periods.isEmpty()) << "the period goes on through a postponed break";
}

} // namespace
} // namespace tessaro
