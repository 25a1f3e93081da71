#pragma once

#include "platform/BreakHoldProbe.h"

#include <chrono>
#include <functional>
#include <vector>

class QObject;

namespace tessaro::platform {

// How long a source may take to answer before it counts as not holding for that reading.
inline constexpr std::chrono::milliseconds kHoldSignalBound{2000};

// One place on the desktop that can tell why a break should wait (the notification server's
// Do-Not-Disturb, the window that has the focus, the sound and video graph).
class HoldSignal {
public:
    virtual ~HoldSignal() = default;

    // Whether it can be asked on this desktop at all.
    virtual bool canRead() const = 0;

    // Calls `done` once, from the event loop, with what this source says holds a break now;
    // with nothing when it cannot be asked or does not answer within kHoldSignalBound.
    // Not called when the source is destroyed first. Several reads may be under way at once.
    virtual void read(std::function<void(std::vector<HoldReason>)> done) = 0;
};

// Calls `done` with `reasons` from the event loop, unless `owner` is gone by then: for a source
// that knows its answer at once.
void answerFromEventLoop(QObject* owner, std::function<void(std::vector<HoldReason>)> done,
                         std::vector<HoldReason> reasons);

} // namespace tessaro::platform
