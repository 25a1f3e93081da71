#pragma once

namespace tessaro::platform {

// What a compositor's idle notification told over the second that ended.
struct CompositorIdleAnswer {
    // False while the source cannot hear the compositor (no seat, the compositor gone, the
    // monitor off the bus); the user then counts as working.
    bool listening = false;
    // Input within the second, as the source's own probe reports it.
    bool activity = false;
    // The compositor said "idle" or "resumed" since the last question. One held back by an idle
    // inhibitor (a video playing, a presentation) never says "idle", and may not say "resumed"
    // either, whatever the user does.
    bool spoke = false;
};

// A compositor's idle notification that an idle inhibitor can silence: org_kde_kwin_idle,
// ext-idle-notify-v1's first version, GNOME's idle monitor.
class CompositorIdleSource {
public:
    virtual ~CompositorIdleSource() = default;
    virtual CompositorIdleAnswer takeAnswer() = 0;
};

} // namespace tessaro::platform
