#include "core/HistoryStore.h"

#include <algorithm>

namespace tessaro {

QMap<QDate, qint64> secondsWorkedPerDay(const QList<WorkPeriod>& periods, const QTimeZone& zone) {
    QMap<QDate, qint64> days;
    for (const WorkPeriod& period : periods) {
        QDateTime from = period.startedAt.toTimeZone(zone);
        const QDateTime to = period.endedAt.toTimeZone(zone);
        while (from < to) {
            const QDate day = from.date();
            // The next day's start, not 24 hours on: a clock change makes the day shorter or
            // longer.
            const QDateTime nextDay = day.addDays(1).startOfDay(zone);
            const QDateTime until = std::min(nextDay, to);
            days[day] += from.secsTo(until);
            from = until;
        }
    }
    return days;
}

} // namespace tessaro
