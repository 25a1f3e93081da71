#pragma once

#include <optional>
#include <QPoint>

namespace tessaro::platform {

// A panel's requests to open the tray icon's menu at a point of the screen. A panel that draws
// no menu of its own (swaybar of sway 1.7) asks the program to open it, and Qt passes the
// request on without the point.
class TrayMenuRequests {
public:
    virtual ~TrayMenuRequests() = default;
    // The point the latest request named, if one came since the last call.
    virtual std::optional<QPoint> takeMenuRequest() = 0;
};

} // namespace tessaro::platform
