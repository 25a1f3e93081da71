/*
 * Builds the statistics window's figures from the history store. For the chosen range it reads the
 * rows from the first day's start to tomorrow's start, adds a work period still open up to now,
 * and passes them to figuresPerDay and totalOf for the table and day labels, and to timelineOf for
 * today's strip. Times come from the injected clock and are read in that clock's time zone, so
 * each day is the user's local day. The keep-days setting lives in the History section of the
 * settings file, and a failed write comes back as false instead of an exception.
 */
#include "core/StatisticsOverview.h"

#include "core/IniFile.h"

#include <algorithm>

namespace tessaro {

namespace {

const QString kHistorySection = QStringLiteral("History");
const QString kKeepDaysKey = QStringLiteral("KeepDays");
// Used when KeepDays is absent or does not parse as a whole number.
constexpr int kDefaultKeepDays = 365;

// Seven cells, in the order of tableHeadings after Date; the longest stretch is shown in hours and
// minutes, like time worked.
QStringList cellsOf(const DayFigures& figures) {
    return {hoursAndMinutes(figures.secondsWorked),        QString::number(figures.breaksDue),
            QString::number(figures.breaksTaken()),        QString::number(figures.naturalBreaks),
            QString::number(figures.breaksIgnored),        QString::number(figures.breaksPostponed),
            hoursAndMinutes(figures.longestStretchSeconds)};
}

// The parts of today the rows cover, cut to [dayStart, until).
QList<TimelineSpan> timelineOf(const HistoryRows& rows, const QDateTime& dayStart,
                               const QDateTime& until) {
    QList<TimelineSpan> spans;
    // Offsets are seconds from the day's start. A row begun before the day starts at 0, and one
    // running past `until` stops there. A row wholly outside the day gives an empty span, which is
    // skipped. For example, a break from 23:50 yesterday to 00:10 becomes 0 to 600.
    const auto add = [&](TimelineSpan::Kind kind, const QDateTime& from, const QDateTime& to) {
        const qint64 fromSecond = std::max<qint64>(0, dayStart.secsTo(from));
        const qint64 toSecond = std::min(dayStart.secsTo(until), dayStart.secsTo(to));
        if (toSecond > fromSecond)
            spans.append({kind, fromSecond, toSecond});
    };
    for (const WorkPeriod& period : rows.periods)
        add(TimelineSpan::Kind::work, period.startedAt, period.endedAt);
    // A break lasts from its alert, or from when it fell due when no alert opened (a rest of
    // the user's own begins then).
    for (const BreakRecord& record : rows.breaks)
        add(TimelineSpan::Kind::breakTime, record.alertShownAt.value_or(record.dueAt),
            record.endedAt);
    for (const PauseRecord& pause : rows.pauses)
        add(TimelineSpan::Kind::pause, pause.startedAt, pause.endedAt);
    // Stable, so spans starting in the same second keep the order they were added in: work, then
    // break, then pause.
    std::stable_sort(spans.begin(), spans.end(), [](const TimelineSpan& a, const TimelineSpan& b) {
        return a.fromSecond < b.fromSecond;
    });
    return spans;
}

} // namespace

int readHistoryKeepDays(const IniFile& settings) {
    bool ok = false;
    // An empty or non-numeric value fails toInt and falls back to the default. Any number that
    // parses, zero or negative included, is returned as it stands.
    const int days =
        settings.readString(kHistorySection, kKeepDaysKey, QString()).trimmed().toInt(&ok);
    return ok ? days : kDefaultKeepDays;
}

int daysIn(StatisticsRange range) {
    switch (range) {
    case StatisticsRange::today:
        return 1;
    case StatisticsRange::last7Days:
        return 7;
    case StatisticsRange::last30Days:
        return 30;
    }
    // Reached only for a value outside the three enumerators.
    return 1;
}

StatisticsOverview::StatisticsOverview(Services services) : services_(std::move(services)) {}

StatisticsOverview::~StatisticsOverview() = default;

QString StatisticsOverview::translate(const QString& english) const {
    return services_.translate ? services_.translate(english) : english;
}

QStringList StatisticsOverview::tableHeadings() const {
    QStringList headings;
    for (const char* english :
         {"Date", "Worked", "Due", "Taken", "Natural", "Ignored", "Postponed", "Longest stretch"})
        headings.append(translate(QString::fromLatin1(english)));
    return headings;
}

StatisticsFigures StatisticsOverview::figures(StatisticsRange range) const {
    StatisticsFigures figures;
    if (!services_.history)
        return figures;
    const QDateTime now = services_.clock();
    const QTimeZone zone = now.timeZone();
    const QDate today = now.date();
    // Today counts as one of the days: last7Days gives first = today minus 6.
    const QDate first = today.addDays(1 - daysIn(range));
    const QDateTime todayStart = today.startOfDay(zone);
    const QDateTime tomorrowStart = today.addDays(1).startOfDay(zone);

    std::optional<HistoryRows> rows =
        services_.history->rowsBetween(first.startOfDay(zone), tomorrowStart);
    // An unreadable store returns here, before readable is set true and before any list is filled.
    if (!rows)
        return figures;
    const std::optional<QDateTime> openSince =
        services_.openPeriodSince ? services_.openPeriodSince() : std::nullopt;
    // The open period is given an end of now, so it counts in the per-day figures and in today's
    // timeline; one starting at or after now adds nothing.
    if (openSince && *openSince < now)
        rows->periods.append({*openSince, now, PeriodEnding::exit});

    figures.readable = true;
    figures.days = figuresPerDay(*rows, first, today, zone, services_.idleSeconds());
    figures.total = totalOf(figures.days);
    for (const DayFigures& day : figures.days) {
        figures.tableRows.append(
            QStringList{services_.locale.toString(day.day, QLocale::ShortFormat)} + cellsOf(day));
        // A week's days by name, a month's by number: thirty names would not fit under the bars.
        figures.dayLabels.append(range == StatisticsRange::last30Days
                                     ? QString::number(day.day.day())
                                     : services_.locale.toString(day.day, QStringLiteral("ddd d")));
    }
    figures.tableRows.append(QStringList{translate(QStringLiteral("Total"))} +
                             cellsOf(figures.total));
    figures.today = timelineOf(*rows, todayStart, std::min(now, tomorrowStart));
    // The day's real length, 82800 or 90000 seconds on a clock change, so the strip's scale
    // matches its spans; the now marker is clamped onto that strip.
    figures.todaySeconds = todayStart.secsTo(tomorrowStart);
    figures.nowSecond = std::clamp<qint64>(todayStart.secsTo(now), 0, figures.todaySeconds);
    return figures;
}

bool StatisticsOverview::clearHistory(const std::function<bool()>& askFirst) {
    // askFirst is called only when a store exists; declining returns false and leaves the rows
    // untouched.
    if (!services_.history || !askFirst())
        return false;
    return services_.history->removeAll();
}

int StatisticsOverview::keepDays() const {
    return readHistoryKeepDays(services_.settings);
}

bool StatisticsOverview::setKeepDays(int days) {
    try {
        // writeString throws IniWriteError on failure, and the caller gets false instead.
        services_.settings.writeString(kHistorySection, kKeepDaysKey, QString::number(days));
        return true;
    } catch (const IniWriteError&) {
        return false;
    }
}

} // namespace tessaro
