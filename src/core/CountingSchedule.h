#pragma once

#include "core/WorkingHours.h"

#include <optional>
#include <QDateTime>

namespace tessaro {

// Why the count rests by the clock rather than by the user's hand, and until when: a timed
// pause the user asked for, and the time outside the working hours. Plain decisions over the
// local clock; the caller looks again at the moment nextCheck() names, and after a sleep.
class CountingSchedule {
public:
    enum class Rest { none, pause, outsideHours };

    // Working hours, or none to count at any hour.
    void setWorkingHours(std::optional<WorkingHours> hours) { hours_ = std::move(hours); }
    const std::optional<WorkingHours>& workingHours() const { return hours_; }

    void pauseUntil(const QDateTime& until) { pausedUntil_ = until; }
    void endPause() { pausedUntil_.reset(); }
    const std::optional<QDateTime>& pausedUntil() const { return pausedUntil_; }

    // Why the count rests at `now`; a pause counts before the working hours.
    Rest restAt(const QDateTime& now) const;
    // When the count runs again by itself, for a rest at `now`: the end of the pause (or the
    // next working range after it), the next working range.
    std::optional<QDateTime> restEndsAt(const QDateTime& now) const;
    // The first moment after `now` at which restAt may give another answer.
    std::optional<QDateTime> nextCheck(const QDateTime& now) const;

    // Where a pause "until tomorrow" ends: tomorrow's first working range where there are
    // working hours and tomorrow has one, else 04:00 tomorrow.
    QDateTime tomorrowsStart(const QDateTime& now) const;

private:
    bool outsideHours(const QDateTime& when) const;

    std::optional<WorkingHours> hours_;
    std::optional<QDateTime> pausedUntil_;
};

} // namespace tessaro
