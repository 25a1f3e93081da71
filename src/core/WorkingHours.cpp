/*
 * Keeps each weekday's working-hour ranges as minutes from midnight, read from and written back as
 * text like "09:00-17:30". Text becomes sorted, non-overlapping ranges per Qt weekday, which
 * contains() tests against a moment's local clock. nextChange walks the coming days' boundaries in
 * order and returns the first at which inside or outside flips.
 */
#include "core/WorkingHours.h"

#include <algorithm>
#include <QRegularExpression>

namespace tessaro {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// Takes one or two hour digits and exactly two minute digits: "9:05" gives 545. "24:00" gives 1440
// only as a range's end; as a start it fails like any hour above 23.
std::optional<int> minuteOfDay(QStringView text, bool endOfRange) {
    static const QRegularExpression clock(QStringLiteral("^([0-9]{1,2}):([0-9]{2})$"));
    const QRegularExpressionMatch match = clock.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.capturedView(1).toInt();
    const int minutes = match.capturedView(2).toInt();
    if (minutes > 59)
        return std::nullopt;
    if (hours == 24 && minutes == 0 && endOfRange)
        return kMinutesPerDay;
    if (hours > 23)
        return std::nullopt;
    return hours * 60 + minutes;
}

QString clockText(int minute) {
    return QStringLiteral("%1:%2")
        .arg(minute / 60, 2, 10, QLatin1Char('0'))
        .arg(minute % 60, 2, 10, QLatin1Char('0'));
}

// The local moment at which a day's clock shows `minute`; in the hour skipped in spring, the
// first moment after it.
QDateTime momentOf(const QDate& date, int minute, const QTimeZone& zone) {
    // An end of 1440 stands for the next day's 00:00, so a range to midnight ends where the
    // following day starts.
    const QDate day = minute >= kMinutesPerDay ? date.addDays(1) : date;
    const QTime time = minute >= kMinutesPerDay ? QTime(0, 0) : QTime(minute / 60, minute % 60);
    const QDateTime moment(day, time, zone);
    // A time the clock skips comes back invalid or with another date or time, so the result is
    // compared with what was asked.
    if (moment.isValid() && moment.date() == day && moment.time() == time)
        return moment;
    // The clock never shows this time that day: it jumps past it at the day's transition.
    const QTimeZone::OffsetData jump =
        zone.nextTransition(QDateTime(day, QTime(0, 0), zone).addSecs(-1));
    // Searching from one second before the day's midnight finds that day's clock change; with no
    // transition the unmatched moment is kept.
    return jump.atUtc.isValid() ? jump.atUtc.toTimeZone(zone) : moment;
}

} // namespace

std::optional<QList<WorkingHours::Range>> WorkingHours::parseDay(const QString& text) {
    QList<Range> ranges;
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts)) {
        const qsizetype dash = part.indexOf(u'-');
        if (dash < 0)
            return std::nullopt;
        const std::optional<int> start = minuteOfDay(QStringView(part).left(dash), false);
        const std::optional<int> end = minuteOfDay(QStringView(part).sliced(dash + 1), true);
        // Each piece needs a dash and a later end: "12:00-12:00" or "13:00-09:00" makes the whole
        // text fail.
        if (!start || !end || *end <= *start)
            return std::nullopt;
        ranges.append({*start, *end});
    }
    std::sort(ranges.begin(), ranges.end(),
              [](const Range& a, const Range& b) { return a.startMinute < b.startMinute; });
    // Once sorted by start, only neighbours can overlap, and touching passes: "09:00-12:00,
    // 12:00-13:00" is accepted, while "09:00-12:30, 12:00-13:00" fails because 720 is below 750.
    for (qsizetype i = 1; i < ranges.size(); ++i) {
        if (ranges[i].startMinute < ranges[i - 1].endMinute)
            return std::nullopt;
    }
    return ranges;
}

QString WorkingHours::formatDay(const QList<Range>& ranges) {
    QStringList parts;
    for (const Range& range : ranges)
        parts.append(clockText(range.startMinute) + u'-' + clockText(range.endMinute));
    return parts.join(QStringLiteral(", "));
}

void WorkingHours::setDay(int weekday, QList<Range> ranges) {
    // at() throws for a weekday outside 1 to 7.
    days_.at(std::size_t(weekday - 1)) = std::move(ranges);
}

const QList<WorkingHours::Range>& WorkingHours::day(int weekday) const {
    return days_.at(std::size_t(weekday - 1));
}

bool WorkingHours::hasAnyRange() const {
    return std::any_of(days_.begin(), days_.end(),
                       [](const QList<Range>& ranges) { return !ranges.isEmpty(); });
}

bool WorkingHours::contains(const QDateTime& when) const {
    const QTime time = when.time();
    // Seconds are dropped and the end is excluded: 12:29:59 lies in 09:00-12:30, 12:30:00 does
    // not.
    const int minute = time.hour() * 60 + time.minute();
    const QList<Range>& ranges = day(when.date().dayOfWeek());
    return std::any_of(ranges.begin(), ranges.end(), [minute](const Range& range) {
        return minute >= range.startMinute && minute < range.endMinute;
    });
}

std::optional<QDateTime> WorkingHours::nextChange(const QDateTime& when) const {
    if (!hasAnyRange())
        return std::nullopt;
    const bool inside = contains(when);
    const QTimeZone zone = when.timeZone();
    // The boundaries of each day in turn, from yesterday (a range ending at midnight belongs
    // to the day before), in order; the first one after `when` where the state flips.
    for (int offset = -1; offset <= 8; ++offset) {
        const QDate date = when.date().addDays(offset);
        for (const Range& range : day(date.dayOfWeek())) {
            for (const int minute : {range.startMinute, range.endMinute}) {
                const QDateTime boundary = momentOf(date, minute, zone);
                if (boundary <= when)
                    continue;
                // A boundary that keeps the state, such as one range ending where the next begins,
                // is passed over.
                if (contains(boundary) != inside)
                    return boundary;
            }
        }
    }
    return std::nullopt;
}

} // namespace tessaro
