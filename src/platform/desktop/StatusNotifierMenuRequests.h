#pragma once

#include "platform/TrayMenuRequests.h"

namespace tessaro::platform {

// The StatusNotifierItem calls that ask for the menu at a point, ContextMenu(x, y) and
// SecondaryActivate(x, y), as the panel makes them on the program's tray icon.
//
// Qt answers them with the icon's activated() signal alone, so the point is read from the call
// itself: QtDBus hands every method call that comes in to its spy hooks, in the main thread,
// before delivering it, so the point is here by the time the signal is emitted.
class StatusNotifierMenuRequests final : public TrayMenuRequests {
public:
    // Starts watching the calls; the watch stays for the rest of the run.
    StatusNotifierMenuRequests();

    std::optional<QPoint> takeMenuRequest() override;
};

} // namespace tessaro::platform
