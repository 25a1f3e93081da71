/*
 * Checks how outcomeOf and wasDue classify one break record against the idle threshold. It also
 * checks how figuresPerDay sums work periods and breaks into one DayFigures entry per local
 * calendar day of an inclusive date range, and how totalOf folds those entries into one. Times are
 * built in a zone with daylight saving so that midnight splits and 23- and 25-hour days are
 * exercised.
 */
#include "core/HistoryStatistics.h"

#include <gtest/gtest.h>
#include <QTimeZone>

namespace tessaro {
namespace {

// A zone with daylight-saving changes, which the short and long nights below depend on.
const QTimeZone kBerlin("Europe/Berlin");
// Idle threshold in seconds; an alert open at least this long counts as a break taken at the
// alert.
constexpr qint64 kIdle = 180;

QDateTime at(int month, int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second), kBerlin);
}

// A break whose alert appears at the due moment and ends open seconds later, with open as its
// first count, the other counts zero and no names.
BreakRecord alertBreak(const QDateTime& due, qint64 open, BreakEnding ending) {
    return {due, due, due.addSecs(open), ending, open, 0, 0, {}};
}

TEST(HistoryStatisticsTest, eachWayABreakEndsCountsAsOneOutcome) {
    const QDateTime due = at(12, 17, 10, 0);
    const QStringList microphone{QStringLiteral("microphone")};
    struct Case {
        const char* name;
        BreakRecord record;
        BreakOutcome outcome;
        // Whether wasDue should count the break: a rest of the user's own with no names held is
        // not due, but one that overtook a held break is.
        bool due;
    } cases[] = {
        {"alert open as long as the idle time", alertBreak(due, kIdle, BreakEnding::startWorking),
         BreakOutcome::takenAtAlert, true},
        {"alert closed a second short", alertBreak(due, kIdle - 1, BreakEnding::startWorking),
         BreakOutcome::ignored, true},
        {"Ignore, Start Working much later",
         alertBreak(due, 900, BreakEnding::ignoredThenStartWorking), BreakOutcome::ignored, true},
        {"Ignore, Start Working soon", alertBreak(due, 20, BreakEnding::ignoredThenStartWorking),
         BreakOutcome::ignored, true},
        {"postponed from the alert, however long it was open",
         {due, due, due.addSecs(400), BreakEnding::postponed, 400, 300, 0, {}},
         BreakOutcome::postponed,
         true},
        {"postponed from the warning",
         {due, std::nullopt, due, BreakEnding::postponed, 0, 300, 0, {}},
         BreakOutcome::postponed,
         true},
        {"a rest of the user's own",
         {due, std::nullopt, due.addSecs(600), BreakEnding::rested, 0, 0, 0, {}},
         BreakOutcome::natural,
         false},
        {"a rest the exit ended",
         {due, std::nullopt, due.addSecs(600), BreakEnding::exit, 0, 0, 0, {}},
         BreakOutcome::natural,
         false},
        {"a held break overtaken by a rest",
         {due, std::nullopt, due.addSecs(600), BreakEnding::rested, 0, 0, 120, microphone},
         BreakOutcome::natural,
         true},
        {"a held break overtaken by Reset",
         {due, std::nullopt, due.addSecs(60), BreakEnding::reset, 0, 0, 60, microphone},
         BreakOutcome::cutShort,
         true},
        {"the exit with the alert open briefly", alertBreak(due, 10, BreakEnding::exit),
         BreakOutcome::ignored, true},
    };
    // The threshold is inclusive: open for 180 s, equal to kIdle, gives takenAtAlert, while 179 s
    // gives ignored. Postponing gives postponed however long the alert was open.
    for (const Case& c : cases) {
        EXPECT_EQ(outcomeOf(c.record, kIdle), c.outcome) << c.name;
        EXPECT_EQ(wasDue(c.record, kIdle), c.due) << c.name;
    }
}

TEST(HistoryStatisticsTest, aDayAddsUpItsBreaksWorkAndLongestStretch) {
    HistoryRows rows;
    // 09:00-09:20 work, alert taken (5 min), 09:25-09:45 work, alert ignored, work on
    // 09:45-10:05 after a 30 s gap, then a natural rest and 10:15-10:35.
    rows.periods = {{at(12, 17, 9, 0), at(12, 17, 9, 20), PeriodEnding::alert},
                    {at(12, 17, 9, 25), at(12, 17, 9, 45), PeriodEnding::alert},
                    {at(12, 17, 9, 45, 30), at(12, 17, 10, 5), PeriodEnding::naturalBreak},
                    {at(12, 17, 10, 15), at(12, 17, 10, 35), PeriodEnding::exit}};
    rows.breaks = {
        alertBreak(at(12, 17, 9, 20), 300, BreakEnding::startWorking),
        alertBreak(at(12, 17, 9, 45), 30, BreakEnding::startWorking),
        {at(12, 17, 10, 5), std::nullopt, at(12, 17, 10, 15), BreakEnding::rested, 0, 0, 0, {}},
        {at(12, 17, 10, 30),
         std::nullopt,
         at(12, 17, 10, 30),
         BreakEnding::postponed,
         0,
         300,
         0,
         {}}};

    // Both ends of the range are included, so two dates give two entries, the first with no rows
    // at all.
    const QList<DayFigures> days =
        figuresPerDay(rows, QDate(2026, 12, 16), QDate(2026, 12, 17), kBerlin, kIdle);

    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0], (DayFigures{QDate(2026, 12, 16), 0, 0, 0, 0, 0, 0, 0}))
        << "a day without rows is all zeros";
    // The 300 s break at 09:20 reaches kIdle and ends the first stretch, so the longest runs 09:25
    // to 10:05, gap included.
    const DayFigures& today = days[1];
    EXPECT_EQ(today.day, QDate(2026, 12, 17));
    // The four periods add up to 1200 + 1200 + 1170 + 1200 = 4770 seconds; the 30 s gap before
    // 09:45:30 is not worked time.
    EXPECT_EQ(today.secondsWorked, 20 * 60 + 20 * 60 + 19 * 60 + 30 + 20 * 60);
    // The alert taken, the alert ignored and the postponed warning are due; the 10:05 rest held
    // nothing, so it is natural without being due.
    EXPECT_EQ(today.breaksDue, 3);
    EXPECT_EQ(today.breaksTakenAtAlert, 1);
    EXPECT_EQ(today.naturalBreaks, 1);
    // breaksTaken adds the alert taken and the natural rest: 1 + 1.
    EXPECT_EQ(today.breaksTaken(), 2);
    EXPECT_EQ(today.breaksIgnored, 1);
    EXPECT_EQ(today.breaksPostponed, 1);
    // The ignored alert's 30 s does not break the stretch 09:25-10:05.
    EXPECT_EQ(today.longestStretchSeconds, 40 * 60);
}

TEST(HistoryStatisticsTest, daysFollowTheLocalCalendar) {
    struct Case {
        const char* name;
        WorkPeriod period;
        QDate first;
        QList<qint64> worked;
        QList<qint64> longest;
    } cases[] = {
        {"work across midnight is split at the day's start",
         {at(12, 17, 23, 30), at(12, 18, 0, 45), PeriodEnding::reset},
         QDate(2026, 12, 17),
         {30 * 60, 45 * 60},
         {30 * 60, 45 * 60}},
        {"the night the clocks go forward has 23 hours",
         {at(3, 28, 22, 0), at(3, 29, 4, 0), PeriodEnding::reset},
         QDate(2026, 3, 28),
         {2 * 3600, 3 * 3600},
         {2 * 3600, 3 * 3600}},
        {"the night the clocks go back has 25 hours",
         {at(10, 24, 23, 0), at(10, 25, 4, 0), PeriodEnding::reset},
         QDate(2026, 10, 24),
         {3600, 5 * 3600},
         {3600, 5 * 3600}},
    };
    // Each day gets only its own part of a period crossing local midnight: 23:30 to 00:45 gives 30
    // and 45 minutes. Where the clocks go forward, 22:00 to 04:00 gives 2 hours before midnight
    // and 3 after, since one hour is missing. Where they go back, 23:00 to 04:00 gives 1 and 5
    // hours, since one hour repeats. With one period, each day's longest stretch equals its worked
    // time.
    for (const Case& c : cases) {
        HistoryRows rows;
        rows.periods = {c.period};
        const QList<DayFigures> days =
            figuresPerDay(rows, c.first, c.first.addDays(1), kBerlin, kIdle);
        ASSERT_EQ(days.size(), 2) << c.name;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(days[i].secondsWorked, c.worked[i]) << c.name << ", day " << i;
            EXPECT_EQ(days[i].longestStretchSeconds, c.longest[i]) << c.name << ", day " << i;
        }
    }
}

TEST(HistoryStatisticsTest, aBreakBelongsToTheLocalDayItFellDueOnAndOutsideDaysAreLeftOut) {
    HistoryRows rows;
    // 23:59:30 in Berlin is already the next day in UTC+2 and the same day in UTC.
    rows.breaks = {alertBreak(at(12, 17, 23, 59, 30), 600, BreakEnding::startWorking),
                   alertBreak(at(12, 18, 0, 0, 10), 600, BreakEnding::startWorking),
                   alertBreak(at(12, 20, 12, 0), 600, BreakEnding::startWorking)};
    // Stored in UTC, this moment lies late on the earlier date, yet it must still count on the
    // later Berlin day, so the date is taken in the given zone. The third break's date lies
    // outside the range and is left out.
    rows.breaks[1].dueAt = rows.breaks[1].dueAt.toUTC();

    const QList<DayFigures> days =
        figuresPerDay(rows, QDate(2026, 12, 17), QDate(2026, 12, 18), kBerlin, kIdle);

    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].breaksTakenAtAlert, 1);
    EXPECT_EQ(days[1].breaksTakenAtAlert, 1);
    EXPECT_EQ(totalOf(days).breaksTakenAtAlert, 2);
}

TEST(HistoryStatisticsTest, totalsAddTheDaysAndKeepTheLongestStretch) {
    DayFigures monday{QDate(2026, 12, 14), 3600, 2, 1, 1, 1, 0, 1800};
    DayFigures tuesday{QDate(2026, 12, 15), 7200, 3, 2, 0, 0, 1, 2700};
    // Counts add across days: 3600 + 7200 = 10800 s worked and 2 + 3 = 5 due. The longest stretch
    // is the larger day's 2700, not a sum.
    const DayFigures total = totalOf({monday, tuesday});
    EXPECT_EQ(total.secondsWorked, 10800);
    EXPECT_EQ(total.breaksDue, 5);
    EXPECT_EQ(total.breaksTaken(), 4);
    EXPECT_EQ(total.breaksIgnored, 1);
    EXPECT_EQ(total.breaksPostponed, 1);
    EXPECT_EQ(total.longestStretchSeconds, 2700);
    // A range whose end is before its start yields an empty list rather than a failure.
    EXPECT_TRUE(
        figuresPerDay({}, QDate(2026, 12, 15), QDate(2026, 12, 14), kBerlin, kIdle).isEmpty())
        << "a range that ends before it begins";
}

} // namespace
} // namespace tessaro
