#include "core/HistoryStatistics.h"

#include <algorithm>

namespace tessaro {

BreakOutcome outcomeOf(const BreakRecord& record, qint64 idleSeconds) {
    if (record.ending == BreakEnding::postponed)
        return BreakOutcome::postponed;
    // Ignore says the user goes on working, however long the shrunk alert then stays.
    if (record.ending == BreakEnding::ignoredThenStartWorking)
        return BreakOutcome::ignored;
    if (record.alertShownAt)
        return record.secondsOpen >= idleSeconds ? BreakOutcome::takenAtAlert
                                                 : BreakOutcome::ignored;
    // Without an alert a break is either a rest the idle rule saw, however it ended, or a
    // break that waited and was overtaken by a reset, a pause, the exit or a sleep.
    if (record.ending == BreakEnding::rested || record.heldBy.isEmpty())
        return BreakOutcome::natural;
    return BreakOutcome::cutShort;
}

bool wasDue(const BreakRecord& record, qint64 idleSeconds) {
    return outcomeOf(record, idleSeconds) != BreakOutcome::natural || !record.heldBy.isEmpty();
}

namespace {

// The days of a range as instants: the start of each day, then the end of the last, so a moment
// finds its day by comparison rather than by a conversion into the time zone each time.
class DayBounds {
public:
    DayBounds(QDate first, QDate last, const QTimeZone& zone) {
        for (QDate day = first; day <= last.addDays(1); day = day.addDays(1))
            starts_.append(day.startOfDay(zone).toMSecsSinceEpoch());
    }

    // The day holding the moment, counted from the first; -1 outside the range.
    qsizetype dayOf(const QDateTime& moment) const {
        const qint64 at = moment.toMSecsSinceEpoch();
        const qsizetype index =
            std::upper_bound(starts_.cbegin(), starts_.cend(), at) - starts_.cbegin() - 1;
        return index >= 0 && index < starts_.size() - 1 ? index : -1;
    }

    // Calls add(day, seconds) for each day of the range that [from, to) reaches into.
    template <typename Add> void split(const QDateTime& from, const QDateTime& to, Add add) const {
        const qint64 begin = from.toMSecsSinceEpoch();
        const qint64 end = to.toMSecsSinceEpoch();
        for (qsizetype day = 0; day + 1 < starts_.size(); ++day) {
            const qint64 share = std::min(end, starts_[day + 1]) - std::max(begin, starts_[day]);
            if (share > 0)
                add(day, share / 1000);
        }
    }

private:
    QList<qint64> starts_;
};

struct Stretch {
    QDateTime from;
    QDateTime to;
};

// Periods joined where less than a rest's length lies between them.
QList<Stretch> stretchesOf(QList<WorkPeriod> periods, qint64 idleSeconds) {
    std::sort(periods.begin(), periods.end(),
              [](const WorkPeriod& a, const WorkPeriod& b) { return a.startedAt < b.startedAt; });
    QList<Stretch> stretches;
    for (const WorkPeriod& period : periods) {
        if (!stretches.isEmpty() && stretches.last().to.secsTo(period.startedAt) < idleSeconds)
            stretches.last().to = std::max(stretches.last().to, period.endedAt);
        else
            stretches.append({period.startedAt, period.endedAt});
    }
    return stretches;
}

} // namespace

QList<DayFigures> figuresPerDay(const HistoryRows& rows, QDate first, QDate last,
                                const QTimeZone& zone, qint64 idleSeconds) {
    QList<DayFigures> days;
    if (!first.isValid() || !last.isValid() || last < first)
        return days;
    for (QDate day = first; day <= last; day = day.addDays(1))
        days.append(DayFigures{day, 0, 0, 0, 0, 0, 0, 0});
    const DayBounds bounds(first, last, zone);

    for (const WorkPeriod& period : rows.periods) {
        bounds.split(period.startedAt, period.endedAt, [&days](qsizetype day, qint64 seconds) {
            days[day].secondsWorked += seconds;
        });
    }

    for (const BreakRecord& record : rows.breaks) {
        const qsizetype index = bounds.dayOf(record.dueAt);
        if (index < 0)
            continue;
        DayFigures* day = &days[index];
        day->breaksDue += wasDue(record, idleSeconds) ? 1 : 0;
        switch (outcomeOf(record, idleSeconds)) {
        case BreakOutcome::takenAtAlert:
            ++day->breaksTakenAtAlert;
            break;
        case BreakOutcome::natural:
            ++day->naturalBreaks;
            break;
        case BreakOutcome::ignored:
            ++day->breaksIgnored;
            break;
        case BreakOutcome::postponed:
            ++day->breaksPostponed;
            break;
        case BreakOutcome::cutShort:
            break;
        }
    }

    for (const Stretch& stretch : stretchesOf(rows.periods, idleSeconds)) {
        bounds.split(stretch.from, stretch.to, [&days](qsizetype day, qint64 seconds) {
            days[day].longestStretchSeconds = std::max(days[day].longestStretchSeconds, seconds);
        });
    }
    return days;
}

DayFigures totalOf(const QList<DayFigures>& days) {
    DayFigures total;
    for (const DayFigures& day : days) {
        total.secondsWorked += day.secondsWorked;
        total.breaksDue += day.breaksDue;
        total.breaksTakenAtAlert += day.breaksTakenAtAlert;
        total.naturalBreaks += day.naturalBreaks;
        total.breaksIgnored += day.breaksIgnored;
        total.breaksPostponed += day.breaksPostponed;
        total.longestStretchSeconds =
            std::max(total.longestStretchSeconds, day.longestStretchSeconds);
    }
    return total;
}

std::optional<QList<DayFigures>> figuresOfLastDays(HistoryStore& store, int days,
                                                   const QDateTime& now, qint64 idleSeconds,
                                                   std::optional<QDateTime> openPeriodSince) {
    const QTimeZone zone = now.timeZone();
    const QDate today = now.toTimeZone(zone).date();
    const QDate first = today.addDays(1 - std::max(1, days));
    std::optional<HistoryRows> rows =
        store.rowsBetween(first.startOfDay(zone), today.addDays(1).startOfDay(zone));
    if (!rows)
        return std::nullopt;
    if (openPeriodSince && *openPeriodSince < now)
        rows->periods.append({*openPeriodSince, now, PeriodEnding::exit});
    return figuresPerDay(*rows, first, today, zone, idleSeconds);
}

QString hoursAndMinutes(qint64 seconds) {
    const qint64 minutes = std::max<qint64>(0, seconds) / 60;
    return QString::number(minutes / 60) + u':' +
           QString::number(minutes % 60).rightJustified(2, u'0');
}

} // namespace tessaro
