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

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    quint32 interval() const { return interval_; }
    void setInterval(quint32 value);
    void setOnTick(std::function<void()> handler) { onTick_ = std::move(handler); }

    // Whether ticks are actually being delivered.
    bool isTicking() const { return timer_.isActive(); }
    // The interval the ticks arrive at; long intervals are capped at what QTimer accepts.
    int tickInterval() const { return timer_.interval(); }

private:
    void updateTimer();

    QTimer timer_;
    bool enabled_ = false;
    quint32 interval_ = 1000;
    std::function<void()> onTick_;
};

} // namespace tessaro
