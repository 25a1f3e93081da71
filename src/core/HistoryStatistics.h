#pragma once

#include "core/HistoryStore.h"

#include <QDate>
#include <QList>
#include <QTimeZone>

namespace tessaro {

// What one local day of the history adds up to.
struct DayFigures {
    QDate day;
    qint64 secondsWorked = 0;
    // Breaks the work period called for: an alert, a break held, a break put off.
    int breaksDue = 0;
    // The alert stayed open at least as long as the idle time.
    int breaksTakenAtAlert = 0;
    // The user rested long enough for the idle rule without an alert.
    int naturalBreaks = 0;
    // Ignore on the alert, or the alert gone sooner than a rest as long as the idle time.
    int breaksIgnored = 0;
    int breaksPostponed = 0;
    // The longest stretch of work on the day with no rest as long as the idle time in it.
    qint64 longestStretchSeconds = 0;

    int breaksTaken() const { return breaksTakenAtAlert + naturalBreaks; }

    friend bool operator==(const DayFigures&, const DayFigures&) = default;
};

enum class BreakOutcome { takenAtAlert, natural, ignored, postponed, cutShort };

// What became of a break, judged against the idle time the user set: a break is a rest only
// when it lasted as long as a rest the idle rule counts.
BreakOutcome outcomeOf(const BreakRecord& record, qint64 idleSeconds);
// Whether the work period called for the break, rather than the user resting of their own
// accord.
bool wasDue(const BreakRecord& record, qint64 idleSeconds);

// One entry per day from `first` to `last` in `zone`, days without rows included. A break
// belongs to the day it fell due; work across midnight is split at the day's start.
QList<DayFigures> figuresPerDay(const HistoryRows& rows, QDate first, QDate last,
                                const QTimeZone& zone, qint64 idleSeconds);

// The days added up; the longest stretch is the longest of any day.
DayFigures totalOf(const QList<DayFigures>& days);

// The last `days` days up to `now`, today included, read from `store` in `now`'s time zone; a
// period still open since `openPeriodSince` counts up to `now`. None when the store cannot be
// read.
std::optional<QList<DayFigures>> figuresOfLastDays(HistoryStore& store, int days,
                                                   const QDateTime& now, qint64 idleSeconds,
                                                   std::optional<QDateTime> openPeriodSince = {});

// "6:05" for six hours and five minutes.
QString hoursAndMinutes(qint64 seconds);

} // namespace tessaro
