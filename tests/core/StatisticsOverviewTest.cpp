/*
 * Checks the statistics summary built from an in-memory FakeHistoryStore: one table row per day
 * plus totals, the chart counts and labels, today's timeline, a period still open at the fixed
 * clock, an unreadable history, clearing after confirmation, and the KeepDays setting. The fixture
 * fills the store with periods, breaks and a pause on 10, 16 and 17 December in the Berlin zone.
 * Each subject comes from overview(), which passes the clock, a fixed idle threshold, the
 * open-period start, a bracketing translator and a German locale. Tests change now, openSince or
 * store.rows first, then build a subject and call figures().
 */
#include "core/StatisticsOverview.h"

#include "core/IniFile.h"
#include "fakes/FakeHistoryStore.h"
#include "support/HistoryPrinters.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

namespace tessaro {

// Lets gtest print a TimelineSpan in failure messages as its kind number and second range; gtest
// finds PrintTo through the type's namespace, so it must stay in tessaro.
inline void PrintTo(const TimelineSpan& span, std::ostream* out) {
    *out << "kind " << static_cast<int>(span.kind) << " " << span.fromSecond << "-"
         << span.toSecond;
}

namespace {

// Every fixture time is built in this zone, so the day boundaries in the expected rows are Berlin
// midnights.
const QTimeZone kBerlin("Europe/Berlin");
// Returned by the idle-seconds callback of every subject that overview() builds.
constexpr qint64 kIdleSeconds = 180;

// Always December 2026; at(17, 12, 30) is 12:30:00 on the 17th.
QDateTime at(int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second), kBerlin);
}

// Seconds since midnight, the unit of the timeline; secondOfDay(12, 30) = 43200 + 1800 = 45000.
qint64 secondOfDay(int hour, int minute) {
    return hour * 3600 + minute * 60;
}

// Each test gets a fresh store, an empty temporary folder and a clock fixed at 15:00 on the 17th,
// with no open period unless it sets openSince.
class StatisticsOverviewTest : public ::testing::Test {
protected:
    // The afternoon of Thursday 17 December, with a few days of rows before it.
    void SetUp() override {
        // 10 December: one hour, a break taken at the alert.
        store.rows.periods.append({at(10, 9, 0), at(10, 10, 0), PeriodEnding::alert});
        store.rows.breaks.append({at(10, 10, 0),
                                  at(10, 10, 0),
                                  at(10, 10, 5),
                                  BreakEnding::startWorking,
                                  300,
                                  0,
                                  0,
                                  {}});
        // 16 December, late: work across midnight into the 17th.
        store.rows.periods.append({at(16, 23, 30), at(17, 0, 30), PeriodEnding::alert});
        // The alert ignored just after midnight.
        store.rows.breaks.append({at(17, 0, 30),
                                  at(17, 0, 30),
                                  at(17, 0, 31),
                                  BreakEnding::ignoredThenStartWorking,
                                  20,
                                  0,
                                  0,
                                  {}});
        // 17 December: work, a rest of the user's own, a pause, work again.
        store.rows.periods.append({at(17, 9, 0), at(17, 10, 0), PeriodEnding::naturalBreak});
        // The second time is empty for this rest of the user's own; the timeline still expects it
        // to run from 10:00 to 10:10.
        store.rows.breaks.append(
            {at(17, 10, 0), std::nullopt, at(17, 10, 10), BreakEnding::rested, 0, 0, 0, {}});
        store.rows.periods.append({at(17, 10, 10), at(17, 11, 0), PeriodEnding::pause});
        store.rows.pauses.append(
            {at(17, 11, 0), at(17, 12, 0), at(17, 12, 0), PauseEnding::resumed});
        // Today's work adds up to 0:30 after midnight + 1:00 + 0:50 + 0:30 = 2:50, and its longest
        // stretch is 1:00, as in the expected row.
        store.rows.periods.append({at(17, 12, 0), at(17, 12, 30), PeriodEnding::alert});
        store.rows.breaks.append({at(17, 12, 30),
                                  at(17, 12, 30),
                                  at(17, 12, 31),
                                  BreakEnding::postponed,
                                  60,
                                  300,
                                  0,
                                  {}});
    }

    // The lambdas capture the fixture, so they return whatever now and openSince hold when the
    // subject calls them. The translator wraps text in angle brackets, so "<Total>" shows that the
    // label was translated; the German locale gives dates such as "17.12.26" and weekdays such as
    // "Do.".
    StatisticsOverview overview(HistoryStore* history) {
        return StatisticsOverview({history, settings, [this] { return now; },
                                   [] { return kIdleSeconds; }, [this] { return openSince; },
                                   [](const QString& text) { return u'<' + text + u'>'; },
                                   QLocale(QLocale::German, QLocale::Germany)});
    }

    testing::FakeHistoryStore store;
    QTemporaryDir folder;
    // Declared after folder because member initialisation follows declaration order and this needs
    // the folder's path; the file is absent until a test writes it.
    IniFile settings{folder.filePath(QStringLiteral("settings.ini"))};
    QDateTime now = at(17, 15, 0);
    // Empty means no period is open.
    std::optional<QDateTime> openSince;
};

// Each range has a row per day, oldest first, then the totals; work across midnight is split
// and a break belongs to the day it fell due.
TEST_F(StatisticsOverviewTest, eachRangeShowsItsDaysAndTheirTotals) {
    // Column 1 is the time worked and column 7 the longest stretch, as
    // thePeriodOpenNowCountsUpToNow shows; a range's last day row must equal this.
    const QStringList today{QStringLiteral("17.12.26"), QStringLiteral("2:50"), QStringLiteral("2"),
                            QStringLiteral("1"),        QStringLiteral("1"),    QStringLiteral("1"),
                            QStringLiteral("1"),        QStringLiteral("1:00")};
    // The 16th gets only 23:30 to midnight of the period that crosses midnight; the break that
    // fell due at 00:30 counts on the 17th.
    const QStringList sixteenth{QStringLiteral("16.12.26"), QStringLiteral("0:30"),
                                QStringLiteral("0"),        QStringLiteral("0"),
                                QStringLiteral("0"),        QStringLiteral("0"),
                                QStringLiteral("0"),        QStringLiteral("0:30")};
    // Matched by position in the 30-day range, where the 10th is row 22.
    const QStringList tenth{QStringLiteral("10.12.26"), QStringLiteral("1:00"), QStringLiteral("1"),
                            QStringLiteral("1"),        QStringLiteral("0"),    QStringLiteral("0"),
                            QStringLiteral("0"),        QStringLiteral("1:00")};
    // lastDayRow is checked at index days - 1, just above the totals row.
    struct Case {
        StatisticsRange range;
        int days;
        QDate first;
        QStringList firstRow;
        QStringList lastDayRow;
        QStringList totals;
    } cases[] = {
        {StatisticsRange::today, 1, QDate(2026, 12, 17), today, today,
         QStringList{QStringLiteral("<Total>"), QStringLiteral("2:50"), QStringLiteral("2"),
                     QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                     QStringLiteral("1"), QStringLiteral("1:00")}},
        {StatisticsRange::last7Days, 7, QDate(2026, 12, 11),
         QStringList{QStringLiteral("11.12.26"), QStringLiteral("0:00"), QStringLiteral("0"),
                     QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                     QStringLiteral("0"), QStringLiteral("0:00")},
         today,
         QStringList{QStringLiteral("<Total>"), QStringLiteral("3:20"), QStringLiteral("2"),
                     QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                     QStringLiteral("1"), QStringLiteral("1:00")}},
        {StatisticsRange::last30Days, 30, QDate(2026, 11, 18),
         QStringList{QStringLiteral("18.11.26"), QStringLiteral("0:00"), QStringLiteral("0"),
                     QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                     QStringLiteral("0"), QStringLiteral("0:00")},
         today,
         QStringList{QStringLiteral("<Total>"), QStringLiteral("4:20"), QStringLiteral("3"),
                     QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1"),
                     QStringLiteral("1"), QStringLiteral("1:00")}},
    };
    // Totals grow with the range: 2:50 today, 3:20 over 7 days with the 16th's 0:30, and 4:20 over
    // 30 days with the 10th's 1:00.
    for (const Case& c : cases) {
        SCOPED_TRACE(daysIn(c.range));
        const StatisticsFigures figures = overview(&store).figures(c.range);
        ASSERT_TRUE(figures.readable);
        ASSERT_EQ(figures.days.size(), c.days);
        EXPECT_EQ(figures.days.first().day, c.first);
        EXPECT_EQ(figures.days.last().day, QDate(2026, 12, 17));
        // One row per day plus the totals row.
        ASSERT_EQ(figures.tableRows.size(), c.days + 1);
        EXPECT_EQ(figures.tableRows.first(), c.firstRow);
        EXPECT_EQ(figures.tableRows[c.days - 1], c.lastDayRow);
        EXPECT_EQ(figures.tableRows.last(), c.totals);
        EXPECT_EQ(figures.total, totalOf(figures.days));
        EXPECT_EQ(figures.dayLabels.size(), c.days);
    }
    // The 30-day range starts on 18 November, so 30 November is index 12, the 10th is index 22,
    // the 16th index 28 and the 17th index 29.
    const StatisticsFigures month = overview(&store).figures(StatisticsRange::last30Days);
    EXPECT_EQ(month.tableRows[22], tenth);
    EXPECT_EQ(month.tableRows[28], sixteenth);
    // The chart's bars: taken at the alert, natural, ignored, per day.
    EXPECT_EQ(month.days[22].breaksTakenAtAlert, 1);
    // The rest of the user's own and the ignored alert both fell due on the 17th.
    EXPECT_EQ(month.days[29].naturalBreaks, 1);
    EXPECT_EQ(month.days[29].breaksIgnored, 1);
    // A month's bars are named by the day's number, a week's by weekday and number.
    EXPECT_EQ(month.dayLabels.first(), QStringLiteral("18"));
    EXPECT_EQ(month.dayLabels.last(), QStringLiteral("17"));
    EXPECT_EQ(overview(&store).figures(StatisticsRange::last7Days).dayLabels.last(),
              QStringLiteral("Do. 17"));
}

// With a period open since 13:00 and the clock at 15:00, today gains 120 minutes: 170 + 120 = 290
// minutes, shown as 4:50, and the two-hour stretch beats the earlier 1:00.
TEST_F(StatisticsOverviewTest, thePeriodOpenNowCountsUpToNow) {
    openSince = at(17, 13, 0);
    const StatisticsFigures figures = overview(&store).figures(StatisticsRange::today);
    EXPECT_EQ(figures.days.last().secondsWorked, (2 * 60 + 50 + 120) * 60);
    EXPECT_EQ(figures.days.last().longestStretchSeconds, 2 * 3600);
    EXPECT_EQ(figures.tableRows.first()[1], QStringLiteral("4:50"));
    EXPECT_EQ(figures.tableRows.first()[7], QStringLiteral("2:00"));
    ASSERT_FALSE(figures.today.isEmpty());
    EXPECT_EQ(figures.today.last(),
              (TimelineSpan{TimelineSpan::Kind::work, secondOfDay(13, 0), secondOfDay(15, 0)}));

    // One that began yesterday counts from today's start, and yesterday gets its part.
    openSince = at(16, 22, 0);
    // With the history emptied, the open stretch 22:00 to 01:00 is split: 2 hours on the 16th
    // (index 5) and 1 hour on the 17th (index 6).
    now = at(17, 1, 0);
    store.rows = {};
    const StatisticsFigures early = overview(&store).figures(StatisticsRange::last7Days);
    EXPECT_EQ(early.days[5].secondsWorked, 2 * 3600);
    EXPECT_EQ(early.days[6].secondsWorked, 3600);
    EXPECT_EQ(early.today, (QList<TimelineSpan>{{TimelineSpan::Kind::work, 0, secondOfDay(1, 0)}}));
}

// Today's timeline: work, breaks from their alert (or from when a rest began) and pauses, in
// the order they started, cut at the day's start.
TEST_F(StatisticsOverviewTest, theTimelineShowsTodaysPartsInOrder) {
    // The work that crossed midnight starts at second 0, and the postponed alert shows as a break
    // from 12:30 to 12:31.
    const StatisticsFigures figures = overview(&store).figures(StatisticsRange::last7Days);
    using Kind = TimelineSpan::Kind;
    EXPECT_EQ(figures.today, (QList<TimelineSpan>{
                                 {Kind::work, 0, secondOfDay(0, 30)},
                                 {Kind::breakTime, secondOfDay(0, 30), secondOfDay(0, 31)},
                                 {Kind::work, secondOfDay(9, 0), secondOfDay(10, 0)},
                                 {Kind::breakTime, secondOfDay(10, 0), secondOfDay(10, 10)},
                                 {Kind::work, secondOfDay(10, 10), secondOfDay(11, 0)},
                                 {Kind::pause, secondOfDay(11, 0), secondOfDay(12, 0)},
                                 {Kind::work, secondOfDay(12, 0), secondOfDay(12, 30)},
                                 {Kind::breakTime, secondOfDay(12, 30), secondOfDay(12, 31)},
                             }));
    // The timeline spans a full day of 86400 seconds, with now at 15:00 = 54000.
    EXPECT_EQ(figures.todaySeconds, 24 * 3600);
    EXPECT_EQ(figures.nowSecond, secondOfDay(15, 0));
}

// An unreadable store and a null history must both give readable false and empty lists.
TEST_F(StatisticsOverviewTest, aHistoryThatCannotBeReadShowsNothing) {
    store.unreadable = true;
    for (HistoryStore* history :
         {static_cast<HistoryStore*>(&store), static_cast<HistoryStore*>(nullptr)}) {
        const StatisticsFigures figures = overview(history).figures(StatisticsRange::last7Days);
        EXPECT_FALSE(figures.readable);
        EXPECT_TRUE(figures.days.isEmpty());
        EXPECT_TRUE(figures.tableRows.isEmpty());
        EXPECT_TRUE(figures.today.isEmpty());
    }
}

// false runs first, so the rows are still there when the yes case is asked; the question must come
// exactly once and before any row is removed.
TEST_F(StatisticsOverviewTest, clearingAsksFirstAndRemovesOnlyOnYes) {
    const qsizetype rows = store.count();
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        int asked = 0;
        StatisticsOverview subject = overview(&store);
        const bool cleared = subject.clearHistory([&] {
            ++asked;
            // Asked before anything is gone.
            EXPECT_EQ(store.count(), rows);
            return yes;
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(cleared, yes);
        EXPECT_EQ(store.count(), yes ? 0 : rows);
    }
}

TEST_F(StatisticsOverviewTest, keepDaysIsReadAndWrittenInTheHistorySection) {
    StatisticsOverview subject = overview(&store);
    EXPECT_EQ(subject.keepDays(), 365);

    QFile file(settings.fileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A file with another section and a KeepDays value that is not a number; reading must still
    // fall back to 365.
    file.write("[Settings]\r\nMinutes=50\r\n[History]\r\nKeepDays=junk\r\n");
    file.close();
    EXPECT_EQ(subject.keepDays(), 365);

    // Writing replaces only the KeepDays value and keeps the other section, the order and the CRLF
    // line ends.
    ASSERT_TRUE(subject.setKeepDays(30));
    EXPECT_EQ(subject.keepDays(), 30);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "[Settings]\r\nMinutes=50\r\n[History]\r\nKeepDays=30\r\n");
    file.close();
    EXPECT_EQ(readHistoryKeepDays(settings), 30);

    // A folder that is gone: nothing can be written, and the caller hears of it.
    IniFile nowhere(folder.filePath(QStringLiteral("gone/settings.ini")));
    // The settings file sits in a folder that does not exist, so setKeepDays must report failure;
    // the empty translator and C locale are never used because figures() is not called.
    StatisticsOverview unwritable({&store,
                                   nowhere,
                                   [this] { return now; },
                                   [] { return kIdleSeconds; },
                                   [] { return std::nullopt; },
                                   {},
                                   QLocale::c()});
    EXPECT_FALSE(unwritable.setKeepDays(30));
}

} // namespace
} // namespace tessaro
