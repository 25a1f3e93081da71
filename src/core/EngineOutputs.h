#pragma once

#include <QString>

namespace tessaro {

// What the work/idle engine shows and opens; the time-left window, the tray icon and the
// break alert implement it.
class EngineOutputs {
public:
    virtual ~EngineOutputs() = default;

    // Texts of the two read-outs; either may throw, and the engine carries on regardless.
    virtual void setWorkText(const QString& text) = 0;
    virtual void setIdleText(const QString& text) = 0;
    virtual void setTrayHint(const QString& hint) = 0;
    // Counting on: light-yellow window and the bell; off: red window and the crossed bell.
    virtual void showCountingEnabled(bool enabled) = 0;
    // Opens the break alert top-most and modally; returns once it has closed. The alert's
    // closing calls WorkIdleEngine::onBreakAlertClosed.
    virtual void showBreakAlert() = 0;

    // Only where the break gate asks for them: the warning `secondsLeft` before the break, and
    // the break that falls due (before the gate's first decision on it) or starts or stops
    // waiting for the user.
    virtual void warnBreakSoon(qint64 secondsLeft) { Q_UNUSED(secondsLeft) }
    virtual void breakFallsDue() {}
    virtual void breakWaitChanged() {}
};

// The one-second timer that drives the tick.
class TickTimer {
public:
    virtual ~TickTimer() = default;
    virtual void setActive(bool active) = 0;
    virtual bool isActive() const = 0;
};

} // namespace tessaro
