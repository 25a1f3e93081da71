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
    const auto dayOf = [&](const QDateTime& moment) -> DayFigures* {
        const qint64 index = first.daysTo(moment.toTimeZone(zone).date());
        return index >= 0 && index < days.size() ? &days[index] : nullptr;
    };

    const QMap<QDate, qint64> worked = secondsWorkedPerDay(rows.periods, zone);
    for (DayFigures& day : days)
        day.secondsWorked = worked.value(day.day);

    for (const BreakRecord& record : rows.breaks) {
        DayFigures* day = dayOf(record.dueAt);
        if (!day)
            continue;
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
        const QMap<QDate, qint64> perDay =
            secondsWorkedPerDay({WorkPeriod{stretch.from, stretch.to, PeriodEnding::exit}}, zone);
        for (auto it = perDay.cbegin(); it != perDay.cend(); ++it) {
            const qint64 index = first.daysTo(it.key());
            if (index >= 0 && index < days.size())
                days[index].longestStretchSeconds =
                    std::max(days[index].longestStretchSeconds, it.value());
        }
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
