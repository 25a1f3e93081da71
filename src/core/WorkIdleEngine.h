#pragma once

#include "core/BreakGate.h"
#include "core/EngineOutputs.h"
#include "platform/InputProbe.h"
#include "platform/PowerEvents.h"

#include <functional>
#include <QString>

namespace tessaro {

class HistoryRecorder;
class IniFile;
class LogWriter;

// Text formats of the counters.
QString readoutText(qint64 seconds);     // "019:59", "1000:00"
QString trayMinutesText(qint64 seconds); // "19:59", "5:07"

// Counts the work period down once a tick, restarts it when the user has been idle long
// enough, and opens the break alert at zero. Activity is a cursor that moved since the last
// tick, or a key that was held or pressed at any moment since the last tick. One call of
// tick() is one second; the caller owns the real timers.
class WorkIdleEngine {
public:
    using Translator = std::function<QString(const QString&)>;

    struct Collaborators {
        platform::InputProbe& probe;
        IniFile& settings;
        LogWriter& log;
        TickTimer& tickTimer;
        EngineOutputs& outputs;
    };

    WorkIdleEngine(Collaborators collaborators, QString productName, Translator translate);

    // The rules beyond the one work period: a warning before the break, a due break that waits,
    // postponing. Without a gate the alert opens at zero, as it always has.
    void setBreakGate(BreakGate* gate) { gate_ = gate; }
    // Where the work periods and breaks are written down; none keeps no history.
    void setHistory(HistoryRecorder* history) { history_ = history; }

    // Start-up: the period lengths, the starting countdown and the first cursor position.
    void setWorkMinutes(qint64 minutes) { workMinutes_ = minutes; }
    void setIdleMinutes(qint64 minutes) { idleMinutes_ = minutes; }
    void setRemainingWorkSeconds(qint64 seconds) { remainingWorkSeconds_ = seconds; }
    void captureCursor();

    // The tick and sleep/wake.
    void tick();
    void onPowerEvent(platform::PowerEvent event);

    void resetWorkCountdown();
    void tickNow();

    // Menu commands.
    void toggleCounting();
    void resetWorkTime();
    void testAlert();
    // A break the user asked for by name: the alert opens now, whatever the idle rule would
    // make of the next tick, and counting stays on or off as it was.
    void openBreakAlertNow();

    // The alert has closed, whichever way (the history hears how from the alert's owner).
    void onBreakAlertClosed();

    // Puts the break off by `seconds`: an open alert's (which the caller closes) or a waiting
    // one's break comes that much later, and a break in its warning comes that much later than
    // it would have. False, doing nothing, when no break is near, or the gate allows no more
    // postponing in a row.
    bool postponeBreak(qint64 seconds);
    // Whether the break is due but waits (for a pause in typing, or while held), or is close
    // enough to be postponed.
    bool isBreakWaiting() const { return breakDue_; }
    bool mayPostponeNow() const;

    qint64 remainingWorkSeconds() const { return remainingWorkSeconds_; }
    qint64 idleSeconds() const { return idleSeconds_; }
    bool noActivityYet() const { return noActivityYet_; }
    qint64 workMinutes() const { return workMinutes_; }
    qint64 idleMinutes() const { return idleMinutes_; }
    bool isEnabled() const { return enabled_; }
    bool isAlertOpen() const { return alertOpen_; }

private:
    platform::CursorPosition readCursor();
    void openBreakAlert();
    void breakDueTick();
    void restartPeriod();
    // A due break that waited is over (a rest, a reset, a test, a postpone, asked for by name).
    void dropDueBreak();
    void showCounts();
    void writeReadouts(const QString& workText, const QString& idleText);

    Collaborators with_;
    QString productName_;
    Translator translate_;

    qint64 remainingWorkSeconds_ = 0;
    qint64 idleSeconds_ = 0;
    bool noActivityYet_ = true;
    qint64 lastCursorX_ = 0;
    qint64 lastCursorY_ = 0;
    qint64 workMinutes_ = 20;
    qint64 idleMinutes_ = 3;
    bool enabled_ = true;
    // From the tick that opens the break alert until the alert has closed.
    bool alertOpen_ = false;

    BreakGate* gate_ = nullptr;
    // At zero while the gate keeps the alert waiting.
    bool breakDue_ = false;
    // Seconds since a key went down (or, where the desktop does not tell keys apart, since any
    // input), for the wait for a pause in typing.
    qint64 secondsSinceKey_ = 1'000'000;
    // Test Alert asked for the alert at the next tick.
    bool testingAlert_ = false;

    HistoryRecorder* history_ = nullptr;
    // The history has a work period open: activity started it, and only a rest long enough for
    // the idle rule ends it, so the recorder is told of a change, not of every tick.
    bool historyAtWork_ = false;
};

} // namespace tessaro
