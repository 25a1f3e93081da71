#pragma once

#include "app/EngineOutputs.h"
#include "platform/InputProbe.h"
#include "platform/PowerEvents.h"

#include <functional>
#include <QString>

namespace tessaro {

class IniFile;
class LogWriter;

// Text formats of the counters.
QString readoutText(qint64 seconds);     // "019:59", "1000:00"
QString trayMinutesText(qint64 seconds); // "19:59", "5:07"

// Counts the work period down once a tick, restarts it when the user has been idle long
// enough, and opens the break alert at zero. Activity is a cursor that moved since the last
// tick or a key held down when the key poll looks. One call of Timer1Timer is one second; the
// caller owns the real timers.
class WorkIdleEngine {
public:
    using Translate = std::function<QString(const QString&)>;

    struct Collaborators {
        platform::InputProbe& probe;
        IniFile& settings;
        LogWriter& log;
        TickTimer& timer1;
        EngineOutputs& outputs;
    };

    WorkIdleEngine(Collaborators collaborators, QString productName, Translate translate);

    // Start-up: the period lengths, the starting countdown and the first cursor position.
    void setMinutes(qint64 minutes) { Minutes_ = minutes; }
    void setIdleMinutes(qint64 minutes) { IdleMinutes_ = minutes; }
    void setRemainingWorkSeconds(qint64 seconds) { RemainingWorkSeconds_ = seconds; }
    void captureCursor();

    // The tick, the key poll and sleep/wake.
    void Timer1Timer();
    void TimerDetectKeyPressTimer();
    void WMPowerBroadcast(platform::PowerEvent event);

    void ResetWorkCountdown();
    void TickNow();

    // Menu commands.
    void Enable1Click();
    void ResetWorkTime1Click();
    void Testalert1Click();

    // The alert has closed, whichever way.
    void BreakAlertClosed();

    qint64 RemainingWorkSeconds() const { return RemainingWorkSeconds_; }
    qint64 IdleSeconds() const { return IdleSeconds_; }
    bool NoActivityYet() const { return NoActivityYet_; }
    qint64 Minutes() const { return Minutes_; }
    qint64 IdleMinutes() const { return IdleMinutes_; }
    bool isEnabled() const { return enabled_; }

private:
    platform::CursorPosition readCursor();
    void writeReadouts(const QString& workText, const QString& idleText);

    Collaborators with_;
    QString productName_;
    Translate translate_;

    qint64 RemainingWorkSeconds_ = 0;
    qint64 IdleSeconds_ = 0;
    bool NoActivityYet_ = true;
    qint64 LastCursorX_ = 0;
    qint64 LastCursorY_ = 0;
    qint64 Minutes_ = 20;
    qint64 IdleMinutes_ = 3;
    bool enabled_ = true;
};

} // namespace tessaro
