// The break flow around the engine, on a clock the test moves: timed pauses and the working
// hours switch counting off and on by themselves, also across a restart; the user's own switch
// wins over them; the user's hold ends at its time; a due break reads the desktop's signals and
// says what holds it; each outcome is a line of the log.
#include "app/BreakFlow.h"

#include "core/HistoryRecorder.h"
#include "core/IniFile.h"
#include "core/WorkIdleEngine.h"
#include "fakes/EngineUnderTest.h"
#include "fakes/FakeHistoryStore.h"
#include "support/HistoryPrinters.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace tessaro {
namespace {

using testing::EngineUnderTest;

class BreakFlowTest : public ::testing::Test, protected EngineUnderTest {
protected:
    BreakFlowTest() : EngineUnderTest(20, 3) {}

    std::unique_ptr<BreakFlow> startFlow(HistoryRecorder* history = nullptr) {
        auto flow = std::make_unique<BreakFlow>(BreakFlowServices{
            engine,
            settings,
            log,
            [this] { return now; },
            [](const QString& text) { return text; },
            [this](const BreakSettings&, std::function<void(QStringList)> done) {
                ++holdReadings;
                pendingReading = std::move(done);
            },
            [this](const QString& text, bool) { warnings.append(text); },
            {},
            {},
            history,
        });
        flow->applySettings();
        return flow;
    }
    void writeSettings(const QByteArray& text) {
        QFile file(settings.fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString breaksValue(const char* key) const {
        return settings.readString(QStringLiteral("Breaks"), QString::fromLatin1(key),
                                   QStringLiteral("(none)"));
    }
    // Moves the clock on; the flow looks at it as it does after a wake or at its alarm.
    void later(BreakFlow& flow, qint64 seconds) {
        now = now.addSecs(seconds);
        flow.resumed();
    }
    bool logged(const QString& line) const { return log.messages.contains(line); }

    // Monday 2026-12-14, 10:00 in Berlin.
    QDateTime now{QDate(2026, 12, 14), QTime(10, 0), QTimeZone(QByteArrayLiteral("Europe/Berlin"))};
    int holdReadings = 0;
    std::function<void(QStringList)> pendingReading;
    QStringList warnings;
};

TEST_F(BreakFlowTest, ATimedPauseEndsByItselfAlsoAfterARestart) {
    auto flow = startFlow();
    flow->pauseFor(30 * 60);
    EXPECT_FALSE(engine.isEnabled());
    EXPECT_EQ(flow->pausedUntil(), now.addSecs(30 * 60));
    EXPECT_EQ(flow->countingResumesAt(), now.addSecs(30 * 60));
    EXPECT_TRUE(logged(u"Counting paused until 2026-12-14 10:30:00."_qs))
        << log.messages.join(u'|').toStdString();
    EXPECT_EQ(breaksValue("PausedUntil"), u"2026-12-14T10:30:00+01:00");

    // The program ends and starts again ten minutes later: still paused, until 10:30.
    flow.reset();
    engine.toggleCounting();
    ASSERT_TRUE(engine.isEnabled());
    now = now.addSecs(10 * 60);
    flow = startFlow();
    EXPECT_FALSE(engine.isEnabled());
    later(*flow, 19 * 60);
    EXPECT_FALSE(engine.isEnabled());
    later(*flow, 60);
    EXPECT_TRUE(engine.isEnabled());
    EXPECT_EQ(flow->pausedUntil(), std::nullopt);
    EXPECT_TRUE(logged(u"Pause ended, counting resumed."_qs));
    EXPECT_EQ(breaksValue("PausedUntil"), u"");
}

TEST_F(BreakFlowTest, TheUsersOwnSwitchWinsOverAPause) {
    auto flow = startFlow();
    flow->pauseFor(60 * 60);
    flow->userSwitchedCounting(true);
    EXPECT_TRUE(engine.isEnabled());
    EXPECT_EQ(flow->pausedUntil(), std::nullopt);
    EXPECT_TRUE(logged(u"Pause ended by the user."_qs));
    // Switched off by hand, counting stays off however the clock goes.
    flow->userSwitchedCounting(false);
    later(*flow, 24 * 3600);
    EXPECT_FALSE(engine.isEnabled());
    // A pause asked for while counting was off brings it back at its end.
    flow->pauseFor(60);
    later(*flow, 61);
    EXPECT_TRUE(engine.isEnabled());
}

TEST_F(BreakFlowTest, APauseUntilTomorrowEndsAtTheFirstStartOfTheNextDay) {
    auto flow = startFlow();
    flow->pauseUntilTomorrow();
    EXPECT_EQ(flow->pausedUntil(), QDateTime(QDate(2026, 12, 15), QTime(4, 0), now.timeZone()));
    // A restart the same evening keeps the pause.
    flow.reset();
    now = QDateTime(QDate(2026, 12, 14), QTime(23, 0), now.timeZone());
    flow = startFlow();
    EXPECT_FALSE(engine.isEnabled());
    // Started after midnight, before 04:00: the next day has begun.
    flow.reset();
    engine.toggleCounting();
    now = QDateTime(QDate(2026, 12, 15), QTime(1, 30), now.timeZone());
    flow = startFlow();
    EXPECT_TRUE(engine.isEnabled());
    EXPECT_EQ(flow->pausedUntil(), std::nullopt);
}

TEST_F(BreakFlowTest, OutsideTheWorkingHoursCountingRestsUntilTheNextRange) {
    writeSettings("[Breaks]\nWorkingHours=ON\nHoursMon=09:00-12:30, 13:30-18:00\n"
                  "HoursTue=09:00-18:00\n");
    now = QDateTime(QDate(2026, 12, 14), QTime(12, 45), now.timeZone());
    auto flow = startFlow();
    EXPECT_FALSE(engine.isEnabled());
    EXPECT_TRUE(flow->outsideHours());
    EXPECT_EQ(flow->countingResumesAt(),
              QDateTime(QDate(2026, 12, 14), QTime(13, 30), now.timeZone()));
    EXPECT_TRUE(logged(u"Counting stopped outside working hours."_qs));
    later(*flow, 45 * 60);
    EXPECT_TRUE(engine.isEnabled());
    EXPECT_FALSE(flow->outsideHours());
    EXPECT_TRUE(logged(u"Counting resumed in working hours."_qs));
    // 18:00: the evening; the user counts on by hand until the hours change next (Tuesday 09:00).
    later(*flow, (18 * 60 - (13 * 60 + 30)) * 60);
    EXPECT_FALSE(engine.isEnabled());
    flow->userSwitchedCounting(true);
    later(*flow, 3600);
    EXPECT_TRUE(engine.isEnabled());
    // Tuesday's range ends at 18:00 and stops counting again.
    now = QDateTime(QDate(2026, 12, 15), QTime(17, 59), now.timeZone());
    flow->resumed();
    later(*flow, 60);
    EXPECT_FALSE(engine.isEnabled());
}

TEST_F(BreakFlowTest, TheUsersHoldEndsAtItsTimeAndSurvivesARestart) {
    auto flow = startFlow();
    flow->holdFor(45 * 60);
    EXPECT_TRUE(flow->gate().manualHold());
    EXPECT_TRUE(logged(u"Breaks held until 2026-12-14 10:45:00."_qs));
    flow.reset();
    flow = startFlow();
    EXPECT_TRUE(flow->gate().manualHold());
    later(*flow, 45 * 60);
    EXPECT_FALSE(flow->gate().manualHold());
    EXPECT_TRUE(logged(u"Hold on breaks ended."_qs));
    EXPECT_EQ(breaksValue("HeldUntil"), u"");
}

TEST_F(BreakFlowTest, ADueBreakReadsTheSignalsAndSaysWhatHoldsIt) {
    writeSettings("[Breaks]\nHoldBreaks=ON\n");
    auto flow = startFlow();
    outputs.whenBreakFallsDue = [&] { flow->breakFallsDue(); };
    engine.setRemainingWorkSeconds(2);
    probe.moveBy(1, 0);
    engine.tick();
    probe.moveBy(1, 0);
    engine.tick();
    EXPECT_EQ(holdReadings, 1);
    EXPECT_TRUE(engine.isBreakWaiting());
    EXPECT_EQ(outputs.alertsShown, 0);
    ASSERT_TRUE(pendingReading);
    pendingReading({u"microphone"_qs});
    probe.moveBy(1, 0);
    engine.tick();
    flow->breakWaitChanged();
    EXPECT_EQ(flow->heldBy(), QStringList{u"microphone"_qs});
    EXPECT_TRUE(logged(u"Break held: microphone."_qs)) << log.messages.join(u'|').toStdString();
}

TEST_F(BreakFlowTest, TheWarningSaysHowLongAndARefusedPostponeSaysWhy) {
    writeSettings("[Breaks]\nWarningSeconds=60\nPostponeLimit=1\n");
    auto flow = startFlow();
    flow->warnBreakSoon(60);
    EXPECT_EQ(warnings, QStringList{u"Break in 1 minute"_qs});
    EXPECT_TRUE(logged(u"Break warning shown."_qs));
    // The user works: the postpone's own tick sees the pointer move.
    engine.setRemainingWorkSeconds(30);
    probe.moveBy(1, 0);
    EXPECT_TRUE(flow->postpone());
    EXPECT_TRUE(logged(u"Break postponed by 5 minutes."_qs));
    engine.setRemainingWorkSeconds(30);
    probe.moveBy(1, 0);
    EXPECT_FALSE(flow->postpone());
    EXPECT_EQ(flow->postponeRefusal(), u"Postponed 1 times in a row: time for this break.");
}

TEST_F(BreakFlowTest, TheHistoryHearsUntilWhenAPauseWasMeantAndWhatHeldABreak) {
    testing::FakeHistoryStore store;
    HistoryRecorder recorder(store, [this] { return now; });
    engine.setHistory(&recorder);
    writeSettings("[Breaks]\nHoldBreaks=ON\n");
    auto flow = startFlow(&recorder);
    outputs.whenBreakFallsDue = [&] { flow->breakFallsDue(); };
    probe.moveBy(1, 0);
    engine.tick();

    const QDateTime pausedAt = now;
    flow->pauseFor(30 * 60);
    later(*flow, 30 * 60);
    ASSERT_EQ(store.rows.pauses.size(), 1);
    EXPECT_EQ(store.rows.pauses[0], (PauseRecord{pausedAt, pausedAt.addSecs(30 * 60),
                                                 pausedAt.addSecs(30 * 60), PauseEnding::resumed}));

    engine.setRemainingWorkSeconds(1);
    probe.moveBy(1, 0);
    engine.tick();
    ASSERT_TRUE(pendingReading);
    pendingReading({u"microphone"_qs});
    engine.resetWorkTime();
    ASSERT_EQ(store.rows.breaks.size(), 1);
    EXPECT_EQ(store.rows.breaks[0].heldBy, QStringList{u"microphone"_qs});
    EXPECT_EQ(store.rows.breaks[0].ending, BreakEnding::reset);
}

} // namespace
} // namespace tessaro
