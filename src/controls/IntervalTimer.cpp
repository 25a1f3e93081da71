#include "controls/IntervalTimer.h"

#include <algorithm>
#include <limits>

namespace tessaro {

IntervalTimer::IntervalTimer() {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
        if (FOnTimer) {
            FOnTimer();
        }
    });
}

void IntervalTimer::SetEnabled(bool Value) {
    if (Value == FEnabled) {
        return;
    }
    FEnabled = Value;
    UpdateTimer();
}

void IntervalTimer::SetInterval(quint32 Value) {
    if (Value == FInterval) {
        return;
    }
    FInterval = Value;
    UpdateTimer();
}

void IntervalTimer::UpdateTimer() {
    FTimer.stop();
    if (FEnabled && FInterval > 0) {
        constexpr quint32 longest = std::numeric_limits<int>::max();
        FTimer.start(static_cast<int>(std::min(FInterval, longest)));
    }
}

} // namespace tessaro
