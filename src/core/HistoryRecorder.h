#pragma once

#include "core/HistoryStore.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QStringList>

namespace tessaro {

// Turns what happens to the work period and its breaks into history rows. It knows when the
// open period began and what became of the break in hand, closes them with the right ending
// and opens what follows. A row is written only when something ends; every method may be
// called again for the same state (the idle rule restarts the period on every idle tick) and
// then writes nothing.
class HistoryRecorder {
public:
    using Clock = std::function<QDateTime()>;

    enum class AlertClose { startWorking, ignoredThenStartWorking };

    HistoryRecorder(HistoryStore& store, Clock clock);

    // The user is at work: the first activity after the start or after a rest. Opens a period
    // unless one is open, the alert is up, counting is paused or the computer sleeps; ends the
    // rest that came before it.
    void workStarted();
    // The idle rule restarted the period: the user has been still for `restedSeconds`, so the
    // work ended that long ago and the rest began then.
    void periodRestartedByRest(qint64 restedSeconds);
    // Something holds the due break now (empty: nothing any more); the break falls due with
    // the first call.
    void breakHeld(const QStringList& reasons);
    void alertOpened();
    void alertClosed(AlertClose how, qint64 secondsOpen);
    // The break was put off: from the open alert (a new period starts), or while it waited or
    // was near (the period goes on).
    void postponed(qint64 seconds);
    // Counting stops until `until` (none: until switched on again) and comes back.
    void paused(std::optional<QDateTime> until);
    void resumed();
    void reset();
    void exiting();
    void sleeping();
    void woke();

    // The period open now, for figures that include the present; none between periods.
    std::optional<QDateTime> periodStartedAt() const;

private:
    enum class Activity { none, working, resting, paused, asleep };

    struct BreakInHand {
        QDateTime dueAt;
        std::optional<QDateTime> alertShownAt;
        QStringList heldBy;
        std::optional<QDateTime> heldSince;
        qint64 heldSeconds = 0;
    };

    void closePeriod(const QDateTime& at, PeriodEnding ending);
    void closeRest(const QDateTime& at, BreakEnding ending);
    void closePause(const QDateTime& at, PauseEnding ending);
    BreakInHand& breakInHand(const QDateTime& now);
    void closeBreak(const QDateTime& at, BreakEnding ending, qint64 secondsOpen = 0,
                    qint64 postponedSeconds = 0);
    // Ends whatever is open with the ending a reset, a pause, the exit or a sleep gives it.
    void interrupt(const QDateTime& at, PeriodEnding period, BreakEnding breakEnding);
    void openPeriod(const QDateTime& at);

    HistoryStore& store_;
    Clock clock_;
    Activity activity_ = Activity::none;
    // When the open period, rest, pause or sleep began.
    QDateTime since_;
    std::optional<QDateTime> pausedUntil_;
    std::optional<BreakInHand> break_;
};

} // namespace tessaro
