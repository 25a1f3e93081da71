/*
 * Turns events into history rows as a small state machine: activity_ says whether a period, rest,
 * pause or sleep is open, since_ says when it began, and break_ carries the due break across those
 * states until it is written. Each public event reads the clock once, closes what is open through
 * the close helpers, which hand rows to the store, and then opens what follows. A new period is
 * opened only when no break is in hand, so while the alert is up the next period waits for
 * alertClosed or postponed.
 */
#include "core/HistoryRecorder.h"

#include <algorithm>
#include <utility>

namespace tessaro {

HistoryRecorder::HistoryRecorder(HistoryStore& store, Clock clock)
    : store_(store), clock_(std::move(clock)) {}

// since_ also marks the start of rests, pauses and sleeps, so only the working state reports it.
std::optional<QDateTime> HistoryRecorder::periodStartedAt() const {
    if (activity_ == Activity::working)
        return since_;
    return std::nullopt;
}

void HistoryRecorder::openPeriod(const QDateTime& at) {
    activity_ = Activity::working;
    since_ = at;
}

// since_ is left as it is; the caller sets it for whatever opens next.
void HistoryRecorder::closePeriod(const QDateTime& at, PeriodEnding ending) {
    // Two events in the same second leave nothing worth a row between them.
    if (since_ < at)
        store_.addWorkPeriod({since_, at, ending});
    activity_ = Activity::none;
}

// The rest has no row of its own: it is written as the break it took, and without a break in hand
// nothing is written.
void HistoryRecorder::closeRest(const QDateTime& at, BreakEnding ending) {
    if (break_)
        closeBreak(at, ending);
    activity_ = Activity::none;
}

// since_ is the pause's start as paused() set it; pausedUntil_ is cleared so that a later pause
// does not inherit this planned end.
void HistoryRecorder::closePause(const QDateTime& at, PauseEnding ending) {
    store_.addPause({since_, pausedUntil_, at, ending});
    pausedUntil_.reset();
    activity_ = Activity::none;
}

// Creates the break on first use with `now` as its due moment; later calls return the same break,
// so the first moment sticks.
HistoryRecorder::BreakInHand& HistoryRecorder::breakInHand(const QDateTime& now) {
    if (!break_)
        break_ = BreakInHand{now, std::nullopt, {}, std::nullopt, 0};
    return *break_;
}

namespace {

// A call with no hold running does nothing, so callers may end a hold without checking; a stretch
// that comes out negative counts as zero.
void endHold(std::optional<QDateTime>& heldSince, qint64& heldSeconds, const QDateTime& at) {
    if (!heldSince)
        return;
    heldSeconds += std::max<qint64>(0, heldSince->secsTo(at));
    heldSince.reset();
}

} // namespace

// break_ must be set. A hold still running is counted up to `at` before the row is written.
void HistoryRecorder::closeBreak(const QDateTime& at, BreakEnding ending, qint64 secondsOpen,
                                 qint64 postponedSeconds) {
    BreakInHand& held = *break_;
    endHold(held.heldSince, held.heldSeconds, at);
    store_.addBreak({held.dueAt, held.alertShownAt, at, ending, secondsOpen, postponedSeconds,
                     held.heldSeconds, held.heldBy});
    break_.reset();
}

// Paused, asleep or idle states have nothing open here; their callers handle the pause.
void HistoryRecorder::interrupt(const QDateTime& at, PeriodEnding period, BreakEnding breakEnding) {
    // An open alert stays open through all of these but the exit: its own close ends it.
    const bool alertUp = break_ && break_->alertShownAt;
    if (activity_ == Activity::working) {
        closePeriod(at, period);
        if (break_ && !alertUp)
            closeBreak(at, breakEnding);
    } else if (activity_ == Activity::resting) {
        closeRest(at, breakEnding);
    }
}

// In the working, paused or asleep state nothing happens, so repeated calls write nothing; with no
// activity but a break in hand, such as an open alert, no period opens.
void HistoryRecorder::workStarted() {
    const QDateTime now = clock_();
    if (activity_ == Activity::resting) {
        closeRest(now, BreakEnding::rested);
        openPeriod(now);
    } else if (activity_ == Activity::none && !break_) {
        openPeriod(now);
    }
}

void HistoryRecorder::periodRestartedByRest(qint64 restedSeconds) {
    if (activity_ != Activity::working)
        return;
    const QDateTime now = clock_();
    // Example: since_ 10:00, now 10:30, restedSeconds 300 gives 10:25; restedSeconds 3600 is held
    // at 10:00, so the period never ends before it began.
    const QDateTime restBegan = std::max(since_, now.addSecs(-std::max<qint64>(0, restedSeconds)));
    closePeriod(restBegan, PeriodEnding::naturalBreak);
    // A break that waited is taken by this rest; otherwise the rest is a break of its own.
    BreakInHand& rest = breakInHand(restBegan);
    // The user has rested since restBegan, so any hold stops counting there.
    endHold(rest.heldSince, rest.heldSeconds, restBegan);
    activity_ = Activity::resting;
    since_ = restBegan;
}

// During a rest the break is already being taken, so holds are not recorded.
void HistoryRecorder::breakHeld(const QStringList& reasons) {
    if (activity_ == Activity::resting)
        return;
    const QDateTime now = clock_();
    BreakInHand& due = breakInHand(now);
    if (reasons.isEmpty()) {
        endHold(due.heldSince, due.heldSeconds, now);
        return;
    }
    // Reasons are merged without duplicates, and heldSince keeps its first moment, so a repeated
    // call does not restart the hold.
    for (const QString& reason : reasons) {
        if (!due.heldBy.contains(reason))
            due.heldBy.append(reason);
    }
    if (!due.heldSince)
        due.heldSince = now;
}

void HistoryRecorder::alertOpened() {
    const QDateTime now = clock_();
    // A second call while the alert is up changes nothing.
    if (break_ && break_->alertShownAt)
        return;
    if (activity_ == Activity::working)
        closePeriod(now, PeriodEnding::alert);
    else if (activity_ == Activity::resting)
        closeRest(now, BreakEnding::rested);
    BreakInHand& due = breakInHand(now);
    endHold(due.heldSince, due.heldSeconds, now);
    due.alertShownAt = now;
}

void HistoryRecorder::alertClosed(AlertClose how, qint64 secondsOpen) {
    const QDateTime now = clock_();
    // If the opening was never seen, the shown moment is worked back from secondsOpen: now
    // 12:00:40 with 40 seconds gives 12:00:00, which is also the due moment when no break was in
    // hand.
    if (!break_ || !break_->alertShownAt) {
        const QDateTime shown = now.addSecs(-std::max<qint64>(0, secondsOpen));
        breakInHand(shown).alertShownAt = shown;
    }
    closeBreak(now,
               how == AlertClose::startWorking ? BreakEnding::startWorking
                                               : BreakEnding::ignoredThenStartWorking,
               secondsOpen);
    if (activity_ == Activity::none)
        openPeriod(now);
}

void HistoryRecorder::postponed(qint64 seconds) {
    if (activity_ == Activity::resting)
        return;
    const QDateTime now = clock_();
    BreakInHand& due = breakInHand(now);
    // A break put off without an alert has been open for zero seconds.
    const qint64 open = due.alertShownAt ? std::max<qint64>(0, due.alertShownAt->secsTo(now)) : 0;
    closeBreak(now, BreakEnding::postponed, open, seconds);
    // The period opens only when nothing is open, so putting off a break during work keeps the
    // current period.
    if (activity_ == Activity::none)
        openPeriod(now);
}

void HistoryRecorder::paused(std::optional<QDateTime> until) {
    if (activity_ == Activity::paused) {
        // A new time for the pause in force: still the same pause.
        pausedUntil_ = std::move(until);
        return;
    }
    const QDateTime now = clock_();
    interrupt(now, PeriodEnding::pause, BreakEnding::pause);
    activity_ = Activity::paused;
    since_ = now;
    pausedUntil_ = std::move(until);
}

void HistoryRecorder::resumed() {
    if (activity_ != Activity::paused)
        return;
    const QDateTime now = clock_();
    closePause(now, PauseEnding::resumed);
    // A break still in hand keeps the period closed until it is settled.
    if (!break_)
        openPeriod(now);
}

void HistoryRecorder::reset() {
    if (activity_ == Activity::asleep)
        return;
    const QDateTime now = clock_();
    // closePause leaves no activity, so interrupt then only settles an open period or rest.
    if (activity_ == Activity::paused)
        closePause(now, PauseEnding::reset);
    interrupt(now, PeriodEnding::reset, BreakEnding::reset);
    // With the alert up the next period begins when it closes.
    if (!break_)
        openPeriod(now);
}

void HistoryRecorder::exiting() {
    const QDateTime now = clock_();
    if (activity_ == Activity::paused)
        closePause(now, PauseEnding::exit);
    interrupt(now, PeriodEnding::exit, BreakEnding::exit);
    // interrupt leaves an open alert's break in hand and does nothing while paused or asleep, so
    // any break still in hand is closed here with the time its alert was up.
    if (break_) {
        const qint64 open =
            break_->alertShownAt ? std::max<qint64>(0, break_->alertShownAt->secsTo(now)) : 0;
        closeBreak(now, BreakEnding::exit, open);
    }
    activity_ = Activity::none;
}

void HistoryRecorder::sleeping() {
    // A pause goes on through a sleep and ends when its time comes.
    if (activity_ == Activity::paused || activity_ == Activity::asleep)
        return;
    const QDateTime now = clock_();
    interrupt(now, PeriodEnding::sleep, BreakEnding::sleep);
    activity_ = Activity::asleep;
    since_ = now;
}

void HistoryRecorder::woke() {
    if (activity_ != Activity::asleep)
        return;
    // Waking opens a period unless a break is still in hand.
    activity_ = Activity::none;
    if (!break_)
        openPeriod(clock_());
}

} // namespace tessaro
