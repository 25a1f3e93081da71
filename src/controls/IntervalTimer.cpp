/*
 * Keeps the QTimer in step with enabled_ and interval_: each setter that changes a value restarts
 * it through updateTimer, and a tick calls the handler only when one is set.
 */
#include "controls/IntervalTimer.h"

#include <algorithm>
#include <limits>

namespace tessaro {

IntervalTimer::IntervalTimer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (onTick_) {
            onTick_();
        }
    });
}

void IntervalTimer::setEnabled(bool value) {
    if (value == enabled_) {
        return;
    }
    enabled_ = value;
    updateTimer();
}

void IntervalTimer::setInterval(quint32 value) {
    if (value == interval_) {
        return;
    }
    interval_ = value;
    updateTimer();
}

void IntervalTimer::updateTimer() {
    timer_.stop();
    if (enabled_ && interval_ > 0) {
        // An interval of 4294967295 is capped to 2147483647 ms.
        constexpr quint32 longest = std::numeric_limits<int>::max();
        timer_.start(static_cast<int>(std::min(interval_, longest)));
    }
}

} // namespace tessaro
