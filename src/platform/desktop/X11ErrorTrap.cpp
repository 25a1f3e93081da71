/*
 * Swaps Xlib's error handler for one that only raises a file-scope flag, syncing with the server
 * so that each error is counted on the right side of the trap.
 */
#include "platform/desktop/X11ErrorTrap.h"

namespace tessaro::platform {

namespace {

bool g_requestFailed = false;

int noteFailure(Display* /*display*/, XErrorEvent* /*error*/) {
    g_requestFailed = true;
    return 0;
}

} // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : display_(display) {
    // Errors from requests sent before the trap reach the previous handler, not the flag.
    XSync(display_, False);
    g_requestFailed = false;
    previous_ = XSetErrorHandler(noteFailure);
}

X11ErrorTrap::~X11ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
}

bool X11ErrorTrap::failed() {
    XSync(display_, False);
    return g_requestFailed;
}

} // namespace tessaro::platform
