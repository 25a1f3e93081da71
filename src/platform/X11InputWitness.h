#pragma once

namespace tessaro::platform {

// The input XWayland passes on to X clients in a Wayland session: only what the compositor
// gives X windows, and every bit of that.
class X11InputWitness {
public:
    virtual ~X11InputWitness() = default;
    // A key went down (not a repeat of a held one) or the pointer moved over an X window since
    // the last call.
    virtual bool takeInput() = 0;
    // An X window is the active one, so that the keys the user types reach X.
    virtual bool xWindowActive() = 0;
};

} // namespace tessaro::platform
