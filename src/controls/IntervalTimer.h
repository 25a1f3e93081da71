#pragma once

#include <functional>
#include <QTimer>

namespace tessaro {

// A timer switched by an enabled flag and an interval kept apart: it ticks only while enabled
// with an interval above zero, yet reports itself enabled either way. A bare QTimer with
// interval 0 would instead fire on every pass of the event loop.
class IntervalTimer {
public:
    IntervalTimer();

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    quint32 Interval() const { return FInterval; }
    void SetInterval(quint32 Value);
    void SetOnTimer(std::function<void()> handler) { FOnTimer = std::move(handler); }

    // Whether ticks are actually being delivered.
    bool IsTicking() const { return FTimer.isActive(); }
    // The interval the ticks arrive at; long intervals are capped at what QTimer accepts.
    int TickInterval() const { return FTimer.interval(); }

private:
    void UpdateTimer();

    QTimer FTimer;
    bool FEnabled = false;
    quint32 FInterval = 1000;
    std::function<void()> FOnTimer;
};

} // namespace tessaro
