#pragma once

#include <array>
#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QTimeZone>

namespace tessaro {

// The hours of each weekday in which breaks are counted, as ranges of the local clock
// ("09:00-12:30, 13:30-18:00"). Outside them the count rests, as in a pause, until the next
// range begins. A range that ends at midnight is written "-24:00".
class WorkingHours {
public:
    struct Range {
        int startMinute = 0; // minutes after midnight
        int endMinute = 0;   // after startMinute; 24 * 60 at the most
        friend bool operator==(const Range&, const Range&) = default;
    };

    // The ranges of one day from their text: "HH:MM-HH:MM" separated by commas or blanks. An
    // empty text is a day off; nullopt for a text that is not such a list, or whose ranges are
    // empty, run backwards or overlap.
    static std::optional<QList<Range>> parseDay(const QString& text);
    // The text parseDay reads back to the same ranges.
    static QString formatDay(const QList<Range>& ranges);

    // `weekday` as Qt numbers them: 1 is Monday, 7 Sunday.
    void setDay(int weekday, QList<Range> ranges);
    const QList<Range>& day(int weekday) const;
    bool hasAnyRange() const;

    // Whether `when` (in its own time zone's local clock) lies in a range of its weekday.
    bool contains(const QDateTime& when) const;
    // The first moment after `when` at which contains() changes, looked for within the coming
    // eight days; nullopt when it never does (no range at all). The local clock's jumps at a
    // change of daylight saving time are taken as the clock shows them: a range that begins in
    // the hour skipped in spring begins when the clock jumps past it.
    std::optional<QDateTime> nextChange(const QDateTime& when) const;

    friend bool operator==(const WorkingHours&, const WorkingHours&) = default;

private:
    std::array<QList<Range>, 7> days_;
};

} // namespace tessaro
