/*
 * Reads the root window's active-window property and keeps a window only when the reply is exactly
 * one 32-bit XA_WINDOW item that is not None; any other reply gives nullopt.
 */
#include "platform/desktop/X11ActiveWindow.h"

#include <X11/Xatom.h>

namespace tessaro::platform {

std::optional<Window> activeWindowOf(Display* display, Atom activeWindowAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    // At most one long is asked for, at offset 0, and the property is not deleted.
    if (XGetWindowProperty(display, DefaultRootWindow(display), activeWindowAtom, 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &bytesAfter, &data) != Success)
        return std::nullopt;
    std::optional<Window> window;
    // Format 32 properties come back as an array of long, whatever the word size.
    if (data && type == XA_WINDOW && format == 32 && count == 1 &&
        *reinterpret_cast<const unsigned long*>(data) != None)
        window = *reinterpret_cast<const unsigned long*>(data);
    // The data is freed whether or not the checks kept a window.
    if (data)
        XFree(data);
    return window;
}

} // namespace tessaro::platform
