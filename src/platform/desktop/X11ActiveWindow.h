#pragma once

#include <optional>
#include <X11/Xlib.h>

namespace tessaro::platform {

// The window the window manager names as active (_NET_ACTIVE_WINDOW on the root window);
// nullopt when it names none, or the property cannot be read. `activeWindowAtom` is the
// property's atom, interned once by the caller.
std::optional<Window> activeWindowOf(Display* display, Atom activeWindowAtom);

} // namespace tessaro::platform
