#include "windows/X11ActiveWindowProbe.h"

#include "platform/desktop/ToolkitScale.h"
#include "platform/desktop/X11ActiveWindow.h"
#include "platform/desktop/X11ErrorTrap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tessaro {

struct X11ActiveWindowProbe::Connection {
    Display* display = nullptr;
    Window root = 0;
    Atom activeWindowAtom = None;

    ~Connection() {
        if (display)
            XCloseDisplay(display);
    }

    std::optional<Window> activeWindow() const {
        return platform::activeWindowOf(display, activeWindowAtom);
    }

    std::optional<QRect> rectangleOf(Window window) const {
        platform::X11ErrorTrap trap(display);
        Window geometryRoot = 0;
        int x = 0;
        int y = 0;
        unsigned int width = 0;
        unsigned int height = 0;
        unsigned int border = 0;
        unsigned int depth = 0;
        if (!XGetGeometry(display, window, &geometryRoot, &x, &y, &width, &height, &border,
                          &depth) ||
            trap.failed())
            return std::nullopt;
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        if (!XTranslateCoordinates(display, window, root, 0, 0, &rootX, &rootY, &child) ||
            trap.failed())
            return std::nullopt;
        // In device pixels, which the window's own rectangle is not on a scaled desktop.
        return platform::toolkitDeviceScale().rectangle(
            QRect(rootX, rootY, int(width), int(height)));
    }
};

X11ActiveWindowProbe::X11ActiveWindowProbe() = default;
X11ActiveWindowProbe::~X11ActiveWindowProbe() = default;

std::optional<ForegroundWindow> X11ActiveWindowProbe::activeWindow() {
    if (!triedToConnect_) {
        triedToConnect_ = true;
        if (Display* display = XOpenDisplay(nullptr)) {
            connection_ = std::make_unique<Connection>();
            connection_->display = display;
            connection_->root = DefaultRootWindow(display);
            connection_->activeWindowAtom = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        }
    }
    if (!connection_)
        return std::nullopt;
    const std::optional<Window> window = connection_->activeWindow();
    if (!window)
        return std::nullopt;
    const std::optional<QRect> rect = connection_->rectangleOf(*window);
    if (!rect)
        return std::nullopt;
    return ForegroundWindow{WId(*window), *rect};
}

} // namespace tessaro
