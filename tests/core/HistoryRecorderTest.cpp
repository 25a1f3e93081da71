/*
 * Drives HistoryRecorder with scripted events and compares the rows it writes to a
 * FakeHistoryStore. The rows are work periods with how they ended, breaks with due and alert
 * moments, open, postponed and held seconds and hold reasons, and pauses with their intended end.
 * Each RecorderCase gives a start, steps at offsets in seconds and the expected rows as offsets,
 * which the test turns into moments with addSecs. Two more tests check the UTC offset kept at each
 * end of a row, and secondsWorkedPerDay, which splits periods at local midnight in a given zone.
 */
#include "core/HistoryRecorder.h"

#include "fakes/FakeHistoryStore.h"
#include "support/HistoryPrinters.h"

#include <gtest/gtest.h>
#include <QTimeZone>

namespace tessaro {
namespace {

using Ending = PeriodEnding;
using Close = HistoryRecorder::AlertClose;

// Berlin changes its clocks twice a year, so cases here can cross both changes.
const QTimeZone kBerlin("Europe/Berlin");

QDateTime berlin(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), kBerlin);
}

// Moments in a case are seconds after its start.
struct Period {
    qint64 started;
    qint64 ended;
    PeriodEnding ending;
};
// The fields follow BreakRecord, since each record is built from them by position. alert stays
// empty when the break ended before any alert opened, and the seconds default to 0.
struct Break {
    qint64 due;
    std::optional<qint64> alert;
    qint64 ended;
    BreakEnding ending;
    qint64 open = 0;
    qint64 postponed = 0;
    qint64 held = 0;
    QStringList heldBy = {};
};
struct Pause {
    qint64 started;
    std::optional<qint64> until;
    qint64 ended;
    PauseEnding ending;
};
// The clock reads start plus at while the event runs, so the recorder stamps the call with that
// moment.
struct Step {
    qint64 at;
    std::function<void(HistoryRecorder&)> event;
};
struct RecorderCase {
    const char* name;
    QDateTime start;
    std::vector<Step> steps;
    std::vector<Period> periods;
    std::vector<Break> breaks;
    std::vector<Pause> pauses;
    // When the period open at the end began; none when none is open.
    std::optional<qint64> openSince;
};

// Each helper is, or returns, a callable that takes the recorder. Those with an argument bind it
// when the case list is built and reach the recorder only when the step runs.
auto workStarted = [](HistoryRecorder& r) { r.workStarted(); };
// Each call carries the idle time so far, and the recorder dates the end of work back by it:
// rested(180) at 900 ends the period at 720.
auto rested = [](qint64 seconds) {
    return [seconds](HistoryRecorder& r) { r.periodRestartedByRest(seconds); };
};
auto held = [](QStringList reasons) {
    return [reasons](HistoryRecorder& r) { r.breakHeld(reasons); };
};
auto alertOpened = [](HistoryRecorder& r) { r.alertOpened(); };
auto alertClosed = [](Close how, qint64 open) {
    return [how, open](HistoryRecorder& r) { r.alertClosed(how, open); };
};
auto postponed = [](qint64 seconds) {
    return [seconds](HistoryRecorder& r) { r.postponed(seconds); };
};
auto resumed = [](HistoryRecorder& r) { r.resumed(); };
auto reset = [](HistoryRecorder& r) { r.reset(); };
auto exiting = [](HistoryRecorder& r) { r.exiting(); };
auto sleeping = [](HistoryRecorder& r) { r.sleeping(); };
auto woke = [](HistoryRecorder& r) { r.woke(); };

const QDateTime kMorning = berlin(2026, 12, 17, 9, 0);
const QDateTime kLateEvening = berlin(2026, 12, 17, 22, 0);
// Berlin's clocks go from 02:00 to 03:00 that night.
const QDateTime kBeforeSpringForward = berlin(2026, 3, 29, 1, 30);

// Each case gives name, start, steps, expected periods, breaks and pauses, and the start of the
// period still open. Worked: repeated rested calls keep the first end. A hold from 1200 to 1500
// counts 300 held seconds, but one overtaken by rested(180) at 1500 stops at 1320 and counts 120.
// Pausing again at 700 only moves the pause's end to 7200, two hours after 9:00. Sleep and waking
// during a pause write nothing. On the spring-forward night, 1:30 plus 3600 seconds is 3:30, still
// one hour.
const RecorderCase kCases[] = {
    {"the alert then Start Working",
     kMorning,
     {{0, workStarted}, {1200, alertOpened}, {1230, alertClosed(Close::startWorking, 30)}},
     {{0, 1200, Ending::alert}},
     {{1200, 1200, 1230, BreakEnding::startWorking, 30}},
     {},
     1230},
    {"Ignore, later Start Working",
     kMorning,
     {{0, workStarted},
      {1200, alertOpened},
      {1500, alertClosed(Close::ignoredThenStartWorking, 300)}},
     {{0, 1200, Ending::alert}},
     {{1200, 1200, 1500, BreakEnding::ignoredThenStartWorking, 300}},
     {},
     1500},
    {"a rest long enough for the idle rule, told on every idle tick",
     kMorning,
     {{0, workStarted},
      {900, rested(180)},
      {901, rested(181)},
      {902, rested(182)},
      {1500, workStarted},
      {1501, workStarted}},
     {{0, 720, Ending::naturalBreak}},
     {{720, std::nullopt, 1500, BreakEnding::rested}},
     {},
     1500},
    {"idle from the start: no period before the first activity",
     kMorning,
     {{0, rested(0)}, {60, rested(60)}, {300, workStarted}, {900, reset}},
     {{300, 900, Ending::reset}},
     {},
     {},
     900},
    {"postponed from the alert: the next period begins",
     kMorning,
     {{0, workStarted}, {1200, alertOpened}, {1210, postponed(300)}},
     {{0, 1200, Ending::alert}},
     {{1200, 1200, 1210, BreakEnding::postponed, 10, 300}},
     {},
     1210},
    {"postponed during the warning: the period goes on",
     kMorning,
     {{0, workStarted}, {1170, postponed(300)}},
     {},
     {{1170, std::nullopt, 1170, BreakEnding::postponed, 0, 300}},
     {},
     0},
    {"held, then the alert: how long and by what",
     kMorning,
     {{0, workStarted},
      {1200, held({QStringLiteral("microphone")})},
      {1260, held({QStringLiteral("microphone"), QStringLiteral("camera")})},
      {1500, held({})},
      {1510, alertOpened},
      {1530, alertClosed(Close::startWorking, 20)}},
     {{0, 1510, Ending::alert}},
     {{1200,
       1510,
       1530,
       BreakEnding::startWorking,
       20,
       0,
       300,
       {QStringLiteral("microphone"), QStringLiteral("camera")}}},
     {},
     1530},
    {"a held break overtaken by a rest",
     kMorning,
     {{0, workStarted},
      {1200, held({QStringLiteral("full-screen")})},
      {1500, rested(180)},
      {2000, workStarted}},
     {{0, 1320, Ending::naturalBreak}},
     {{1200, std::nullopt, 2000, BreakEnding::rested, 0, 0, 120, {QStringLiteral("full-screen")}}},
     {},
     2000},
    {"Reset Work Time",
     kMorning,
     {{0, workStarted}, {600, reset}, {610, reset}},
     {{0, 600, Ending::reset}, {600, 610, Ending::reset}},
     {},
     {},
     610},
    {"a pause given a new end, then resumed",
     kMorning,
     {{0, workStarted},
      {600, [](HistoryRecorder& r) { r.paused(berlin(2026, 12, 17, 10, 0)); }},
      {700, [](HistoryRecorder& r) { r.paused(berlin(2026, 12, 17, 11, 0)); }},
      {5000, resumed}},
     {{0, 600, Ending::pause}},
     {},
     {{600, 7200, 5000, PauseEnding::resumed}},
     5000},
    {"counting switched off during the alert: no period until it is on again",
     kMorning,
     {{0, workStarted},
      {1200, alertOpened},
      {1210, [](HistoryRecorder& r) { r.paused(std::nullopt); }},
      {1230, alertClosed(Close::startWorking, 30)},
      {1240, workStarted},
      {2000, resumed}},
     {{0, 1200, Ending::alert}},
     {{1200, 1200, 1230, BreakEnding::startWorking, 30}},
     {{1210, std::nullopt, 2000, PauseEnding::resumed}},
     2000},
    {"a reset ends a pause",
     kMorning,
     {{0, workStarted}, {600, [](HistoryRecorder& r) { r.paused(std::nullopt); }}, {900, reset}},
     {{0, 600, Ending::pause}},
     {},
     {{600, std::nullopt, 900, PauseEnding::reset}},
     900},
    {"the exit with the alert open",
     kMorning,
     {{0, workStarted}, {1200, alertOpened}, {1250, exiting}},
     {{0, 1200, Ending::alert}},
     {{1200, 1200, 1250, BreakEnding::exit, 50}},
     {},
     std::nullopt},
    {"the exit during a rest and during a pause",
     kMorning,
     {{0, workStarted},
      {600, rested(180)},
      {900, workStarted},
      {1000, [](HistoryRecorder& r) { r.paused(std::nullopt); }},
      {1100, exiting}},
     {{0, 420, Ending::naturalBreak}, {900, 1000, Ending::pause}},
     {{420, std::nullopt, 900, BreakEnding::rested}},
     {{1000, std::nullopt, 1100, PauseEnding::exit}},
     std::nullopt},
    {"a sleep across midnight: each period keeps its real moments",
     kLateEvening,
     {{0, workStarted}, {5400, sleeping}, {5400 + 27600, woke}, {5400 + 27600 + 1200, exiting}},
     {{0, 5400, Ending::sleep}, {33000, 34200, Ending::exit}},
     {},
     {},
     std::nullopt},
    {"a period across midnight is one row",
     berlin(2026, 12, 17, 23, 50),
     {{0, workStarted}, {1800, reset}},
     {{0, 1800, Ending::reset}},
     {},
     {},
     1800},
    {"a sleep overtakes a held break",
     kMorning,
     {{0, workStarted}, {1200, held({QStringLiteral("manual")})}, {1300, sleeping}, {5000, woke}},
     {{0, 1300, Ending::sleep}},
     {{1200, std::nullopt, 1300, BreakEnding::sleep, 0, 0, 100, {QStringLiteral("manual")}}},
     {},
     5000},
    {"a pause goes on through a sleep",
     kMorning,
     {{0, workStarted},
      {100, [](HistoryRecorder& r) { r.paused(std::nullopt); }},
      {200, sleeping},
      {300, woke},
      {400, resumed}},
     {{0, 100, Ending::pause}},
     {},
     {{100, std::nullopt, 400, PauseEnding::resumed}},
     400},
    {"the clock goes forward during a period: it lasted one hour",
     kBeforeSpringForward,
     {{0, workStarted}, {3600, reset}},
     {{0, 3600, Ending::reset}},
     {},
     {},
     3600},
};

// gtest prints a parameter through this function, so a failing case shows its name instead of raw
// bytes.
void PrintTo(const RecorderCase& c, std::ostream* out) {
    *out << c.name;
}

class HistoryRecorderRules : public ::testing::TestWithParam<RecorderCase> {};

// Steps run in list order with the clock set to their moment, so the recorder sees exactly each
// step's at.
TEST_P(HistoryRecorderRules, WritesWhatEndedWithItsEnding) {
    const RecorderCase& c = GetParam();
    testing::FakeHistoryStore store;
    QDateTime now = c.start;
    HistoryRecorder recorder(store, [&now] { return now; });
    for (const Step& step : c.steps) {
        now = c.start.addSecs(step.at);
        step.event(recorder);
    }
    // Offsets become moments by adding seconds, so across a clock change 3600 is one real hour,
    // not one hour of wall time.
    const auto at = [&c](qint64 seconds) { return c.start.addSecs(seconds); };
    const auto maybeAt = [&at](std::optional<qint64> seconds) {
        // Missing offsets stay missing: an alert never shown, a pause with no end, or no open
        // period.
        return seconds ? std::optional<QDateTime>(at(*seconds)) : std::nullopt;
    };
    QList<WorkPeriod> periods;
    for (const Period& p : c.periods)
        periods.append({at(p.started), at(p.ended), p.ending});
    QList<BreakRecord> breaks;
    for (const Break& b : c.breaks)
        breaks.append({at(b.due), maybeAt(b.alert), at(b.ended), b.ending, b.open, b.postponed,
                       b.held, b.heldBy});
    QList<PauseRecord> pauses;
    for (const Pause& p : c.pauses)
        pauses.append({at(p.started), maybeAt(p.until), at(p.ended), p.ending});
    EXPECT_EQ(store.rows.periods, periods);
    EXPECT_EQ(store.rows.breaks, breaks);
    EXPECT_EQ(store.rows.pauses, pauses);
    // Empty when the steps end with the exit.
    EXPECT_EQ(recorder.periodStartedAt(), maybeAt(c.openSince));
}

// gtest test names may hold only letters, digits and underscores, so every other character of the
// case name becomes an underscore.
INSTANTIATE_TEST_SUITE_P(Outcomes, HistoryRecorderRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RecorderCase>& param) {
                             std::string name;
                             for (const char* c = param.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Worked: 1:30 on the spring-forward night is at one hour ahead of UTC. 3600 seconds later it is
// 3:30 at two hours ahead, and each end of the row keeps its own offset.
TEST(HistoryRecorder, KeepsTheOffsetTheClockHadAtEachEnd) {
    testing::FakeHistoryStore store;
    QDateTime now = kBeforeSpringForward;
    HistoryRecorder recorder(store, [&now] { return now; });
    recorder.workStarted();
    now = now.addSecs(3600);
    recorder.reset();
    ASSERT_EQ(store.rows.periods.size(), 1);
    EXPECT_EQ(store.rows.periods[0].startedAt.offsetFromUtc(), 3600);
    EXPECT_EQ(store.rows.periods[0].endedAt.offsetFromUtc(), 7200);
    EXPECT_EQ(store.rows.periods[0].endedAt.time(), QTime(3, 30));
}

struct DayCase {
    const char* name;
    QList<WorkPeriod> periods;
    QMap<QDate, qint64> expected;
};

// Worked: a 23-hour day from 0:30 holds 22.5 hours, 81000 seconds, with 1800 the next morning. The
// 25-hour autumn day counts 90000. New York's 17:00 to 19:00 is 23:00 to 1:00 in Berlin, one hour
// on each side of midnight.
TEST(SecondsWorkedPerDay, SplitsPeriodsAtTheLocalDaysStart) {
    const DayCase cases[] = {
        {"within one day, two periods",
         {{berlin(2026, 12, 17, 9, 0), berlin(2026, 12, 17, 10, 0), Ending::alert},
          {berlin(2026, 12, 17, 11, 0), berlin(2026, 12, 17, 11, 30), Ending::reset}},
         {{QDate(2026, 12, 17), 5400}}},
        {"across midnight",
         {{berlin(2026, 12, 17, 23, 50), berlin(2026, 12, 18, 0, 20), Ending::alert}},
         {{QDate(2026, 12, 17), 600}, {QDate(2026, 12, 18), 1200}}},
        {"over the 23-hour day of spring",
         {{berlin(2026, 3, 29, 0, 30), berlin(2026, 3, 30, 0, 30), Ending::exit}},
         {{QDate(2026, 3, 29), 81000}, {QDate(2026, 3, 30), 1800}}},
        {"over the 25-hour day of autumn",
         {{berlin(2026, 10, 24, 23, 0), berlin(2026, 10, 26, 1, 0), Ending::exit}},
         {{QDate(2026, 10, 24), 3600}, {QDate(2026, 10, 25), 90000}, {QDate(2026, 10, 26), 3600}}},
        {"recorded in another zone, counted in the viewer's",
         {{QDateTime(QDate(2026, 12, 17), QTime(17, 0), QTimeZone("America/New_York")),
           QDateTime(QDate(2026, 12, 17), QTime(19, 0), QTimeZone("America/New_York")),
           Ending::exit}},
         {{QDate(2026, 12, 17), 3600}, {QDate(2026, 12, 18), 3600}}},
        {"nothing worked", {}, {}},
    };
    // Days without work do not appear: nothing worked gives an empty map.
    for (const DayCase& c : cases)
        EXPECT_EQ(secondsWorkedPerDay(c.periods, kBerlin), c.expected) << c.name;
}

} // namespace
} // namespace tessaro
