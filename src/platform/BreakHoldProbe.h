#pragma once

#include <functional>
#include <QString>
#include <set>
#include <vector>

namespace tessaro::platform {

// One reason a break waits, in the order `tessaro status --json` lists them in held_by.
enum class HoldReason { doNotDisturb, fullScreen, microphone, camera, screenShare };

// "do-not-disturb", "full-screen", "microphone", "camera", "screen-share".
QString holdReasonName(HoldReason reason);

// What the user switches on and off in the settings: one source may give several reasons
// (media capture gives microphone, camera and screen share).
enum class HoldSource { doNotDisturb, fullScreen, mediaCapture };

struct HoldReading {
    // Each reason once, in HoldReason's order; empty when nothing holds a break.
    std::vector<HoldReason> active;
    friend bool operator==(const HoldReading&, const HoldReading&) = default;
};

// What holds a break now, read from the desktop only when asked: at zero, and every few
// seconds while a break waits. A source that does not answer within about two seconds counts
// as not holding for that reading, so a hung desktop service cannot keep the user from a break.
class BreakHoldProbe {
public:
    virtual ~BreakHoldProbe() = default;

    // Reads the sources switched on in `sources` and calls `done` once, from the event loop, with
    // what holds a break now: at most about two seconds later, whatever a source answers. Not
    // called when the probe is destroyed first.
    virtual void read(const std::set<HoldSource>& sources,
                      std::function<void(HoldReading)> done) = 0;

    // Whether this desktop lets the source be read at all; the settings say so beside a source
    // that cannot.
    virtual bool canRead(HoldSource source) const = 0;
};

} // namespace tessaro::platform
