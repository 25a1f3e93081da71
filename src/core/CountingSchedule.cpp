/*
 * Answers, for a local moment, whether counting rests for a user pause or because it is outside
 * the working hours, and when that changes. The pause's end and the hours' next change are the
 * only moments it watches; with neither set, counting never rests.
 */
#include "core/CountingSchedule.h"

namespace tessaro {

namespace {

constexpr int kTomorrowsStartHour = 4;

} // namespace

bool CountingSchedule::outsideHours(const QDateTime& when) const {
    return hours_ && !hours_->contains(when);
}

CountingSchedule::Rest CountingSchedule::restAt(const QDateTime& now) const {
    // The pause wins while it lasts and ends exactly at its moment, so a now equal to it no longer
    // rests.
    if (pausedUntil_ && now < *pausedUntil_)
        return Rest::pause;
    if (outsideHours(now))
        return Rest::outsideHours;
    return Rest::none;
}

std::optional<QDateTime> CountingSchedule::restEndsAt(const QDateTime& now) const {
    switch (restAt(now)) {
    case Rest::none:
        return std::nullopt;
    case Rest::pause:
        // A pause that ends outside the hours runs on to the hours' next change after the pause's
        // end.
        if (outsideHours(*pausedUntil_))
            return hours_->nextChange(*pausedUntil_);
        return pausedUntil_;
    case Rest::outsideHours:
        return hours_->nextChange(now);
    }
    return std::nullopt;
}

std::optional<QDateTime> CountingSchedule::nextCheck(const QDateTime& now) const {
    std::optional<QDateTime> next;
    if (pausedUntil_ && now < *pausedUntil_)
        next = pausedUntil_;
    if (hours_) {
        const std::optional<QDateTime> change = hours_->nextChange(now);
        if (change && (!next || *change < *next))
            next = change;
    }
    return next;
}

QDateTime CountingSchedule::tomorrowsStart(const QDateTime& now) const {
    const QDate tomorrow = now.date().addDays(1);
    const QTimeZone zone = now.timeZone();
    if (hours_) {
        const QList<WorkingHours::Range>& ranges = hours_->day(tomorrow.dayOfWeek());
        if (!ranges.isEmpty()) {
            // Minutes from midnight become a time in now's time zone: 510 gives 08:30.
            const int minute = ranges.front().startMinute;
            return QDateTime(tomorrow, QTime(minute / 60, minute % 60), zone);
        }
    }
    return QDateTime(tomorrow, QTime(kTomorrowsStartHour, 0), zone);
}

} // namespace tessaro
