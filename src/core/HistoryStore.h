#pragma once

#include <chrono>
#include <optional>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTimeZone>

namespace tessaro {

// What the user's days looked like, as rows: the work periods, the breaks and the pauses. Each
// row is written once, whole, when what it describes has ended; moments keep both the instant
// and the offset from UTC the user's clock had then, so a row belongs to the day the user saw.

// How a stretch of counted work ended.
enum class PeriodEnding {
    alert,        // the break alert opened
    naturalBreak, // the user rested long enough for the idle rule
    reset,        // Reset Work Time
    pause,        // a pause, or counting switched off
    exit,         // the program ended
    sleep,        // the computer went to sleep
};

// How a break ended: the alert's two ways back to work, postponed, taken by resting, or cut
// short by something that ends the period around it.
enum class BreakEnding {
    startWorking,            // Start Working on the alert
    ignoredThenStartWorking, // Ignore, later Start Working
    postponed,
    rested, // a rest long enough for the idle rule: the natural break, or one that overtook a
            // break that waited
    reset,
    pause,
    exit,
    sleep,
};

enum class PauseEnding {
    resumed, // by the user or when its time came
    reset,   // Reset Work Time switches counting on
    exit,
};

struct WorkPeriod {
    QDateTime startedAt;
    QDateTime endedAt;
    PeriodEnding ending = PeriodEnding::alert;

    friend bool operator==(const WorkPeriod&, const WorkPeriod&) = default;
};

struct BreakRecord {
    // When the break fell due: the period reached zero, a warning was postponed, or, for a
    // natural break, when the user's rest began.
    QDateTime dueAt;
    // When the alert opened; none when it never did.
    std::optional<QDateTime> alertShownAt;
    QDateTime endedAt;
    BreakEnding ending = BreakEnding::startWorking;
    qint64 secondsOpen = 0;      // how long the alert was open
    qint64 postponedSeconds = 0; // by how much, when postponed
    qint64 heldSeconds = 0;      // how long it waited while something held it
    // What held it, each reason once, in the order they first held it ("microphone", "manual").
    QStringList heldBy;

    friend bool operator==(const BreakRecord&, const BreakRecord&) = default;
};

struct PauseRecord {
    QDateTime startedAt;
    // Until when it was meant to last; none for counting switched off without an end.
    std::optional<QDateTime> plannedUntil;
    QDateTime endedAt;
    PauseEnding ending = PauseEnding::resumed;

    friend bool operator==(const PauseRecord&, const PauseRecord&) = default;
};

// The rows of a stretch of time, each kind in the order it started.
struct HistoryRows {
    QList<WorkPeriod> periods;
    QList<BreakRecord> breaks;
    QList<PauseRecord> pauses;
};

// Where the rows go. Adding never throws and never fails in the caller's eyes: a store that
// cannot write now keeps the row and writes it later, and says so through its own channel.
class HistoryStore {
public:
    virtual ~HistoryStore() = default;

    virtual void addWorkPeriod(const WorkPeriod& period) = 0;
    virtual void addBreak(const BreakRecord& record) = 0;
    virtual void addPause(const PauseRecord& pause) = 0;

    // The rows that overlap [from, to): a period or a pause that began before `from` and ended
    // after it is in; a break counts from when it fell due. None when the store cannot be read.
    virtual std::optional<HistoryRows> rowsBetween(const QDateTime& from, const QDateTime& to) = 0;

    // Forgets the rows that ended before `before` (the user keeps so many days), or all of
    // them; false when the store could not be changed.
    virtual bool removeEndedBefore(const QDateTime& before) = 0;
    virtual bool removeAll() = 0;

    // Before the program ends: writes what still waits, waiting at most `limit`.
    virtual void finishWriting(std::chrono::milliseconds limit) { Q_UNUSED(limit) }
};

// Seconds worked on each day in `zone`, a period across midnight split at the day's start (a
// day of a clock change is 23 or 25 hours long).
QMap<QDate, qint64> secondsWorkedPerDay(const QList<WorkPeriod>& periods, const QTimeZone& zone);

} // namespace tessaro
