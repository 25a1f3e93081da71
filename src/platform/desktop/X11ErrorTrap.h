#pragma once

#include <X11/Xlib.h>

namespace tessaro::platform {

// A window of another client, or our own, may be destroyed between two requests. Xlib's default
// answer to the resulting BadWindow is to end the process, so requests about windows run while
// one of these is alive; it notes the failure instead.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Whether any request since the trap was set has failed.
    bool failed();

private:
    Display* display_;
    XErrorHandler previous_ = nullptr;
};

} // namespace tessaro::platform
