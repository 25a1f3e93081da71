// Apart from the other readings: Xlib's macros (None, Bool, Status) clash with Qt's JSON types.
#include "platform/desktop/FullScreenSignals.h"
#include "platform/desktop/X11ActiveWindow.h"
#include "platform/desktop/X11ErrorTrap.h"

#include <optional>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tessaro::platform {

// Owns a private Xlib connection and the three atoms interned on it; closing the display on
// destruction frees whatever was made on it.
struct X11FullScreenWindow::Connection {
    Display* display = nullptr;
    Atom activeWindow = None;
    Atom state = None;
    Atom fullScreen = None;

    ~Connection() {
        if (display)
            XCloseDisplay(display);
    }

    std::optional<Window> active() const { return activeWindowOf(display, activeWindow); }

    // True only when the window's _NET_WM_STATE lists the full-screen atom; a vanished window, a
    // failed read or a property of another type all count as not full screen.
    bool hasFullScreenState(Window window) const {
        // The window may be gone between the two questions.
        X11ErrorTrap trap(display);
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long bytesAfter = 0;
        unsigned char* data = nullptr;
        // Up to 64 longs of atoms are read, so a longer state list is searched only in part.
        const int status = XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type,
                                              &format, &count, &bytesAfter, &data);
        bool fullScreenNow = false;
        // failed() syncs first, so an error from this very request is already recorded when it is
        // checked.
        if (status == Success && !trap.failed() && data && type == XA_ATOM && format == 32) {
            const auto* atoms = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i)
                fullScreenNow = fullScreenNow || atoms[i] == fullScreen;
        }
        if (data)
            XFree(data);
        return fullScreenNow;
    }
};

X11FullScreenWindow::X11FullScreenWindow(QObject* parent) : QObject(parent) {}

X11FullScreenWindow::~X11FullScreenWindow() = default;

// Only whether DISPLAY is set is checked; whether a server answers is learnt on the first read.
bool X11FullScreenWindow::canRead() const {
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

void X11FullScreenWindow::read(std::function<void(std::vector<HoldReason>)> done) {
    // The reading is made synchronously here, and done receives it through answerFromEventLoop.
    answerFromEventLoop(this, std::move(done),
                        activeWindowIsFullScreen() ? std::vector{HoldReason::fullScreen}
                                                   : std::vector<HoldReason>{});
}

bool X11FullScreenWindow::activeWindowIsFullScreen() {
    // The display is opened at most once: if the first XOpenDisplay fails, every later call
    // returns false without trying again.
    if (!triedToConnect_) {
        triedToConnect_ = true;
        if (Display* display = XOpenDisplay(nullptr)) {
            connection_ = std::make_unique<Connection>();
            connection_->display = display;
            connection_->activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
            connection_->state = XInternAtom(display, "_NET_WM_STATE", False);
            connection_->fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
        }
    }
    if (!connection_)
        return false;
    const std::optional<Window> window = connection_->active();
    return window && connection_->hasFullScreenState(*window);
}

} // namespace tessaro::platform
