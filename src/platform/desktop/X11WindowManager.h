#pragma once

#include "platform/WindowManager.h"

#include <memory>
#include <set>

namespace tessaro::platform {

// Speaks the freedesktop window-manager hints over a display connection of its own, opened at
// the first request; without an X server every request does nothing.
class X11WindowManager final : public WindowManager {
public:
    X11WindowManager();
    ~X11WindowManager() override;
    X11WindowManager(const X11WindowManager&) = delete;
    X11WindowManager& operator=(const X11WindowManager&) = delete;

    void setSkipTaskbar(quintptr window, bool skip) override;
    void setOnAllWorkspaces(quintptr window) override;
    void offerOnlyMove(quintptr window) override;
    bool showWithoutFocus(quintptr window) override;
    void acceptFocusOnClick(quintptr window) override;
    void setAbove(quintptr window, bool above) override;
    void restoreFromMaximised(quintptr window) override;
    void raiseWithoutActivating(quintptr window) override;
    std::optional<QMargins> frameExtents(quintptr window) override;
    std::optional<QRect> workArea() override;
    bool isRunning() override;
    // X window managers take the place a window asks for, and float every window.
    bool placesWindowsItself() override;
    bool moveFrame(quintptr window, QPoint topLeft) override;
    bool floatsOnlyFixedSizes() override;
    bool reportsWindowPlaces() override;

    // The X window manager is the one wlroots runs for XWayland.
    bool managedByWlroots();

private:
    struct Connection;
    Connection* connection();

    std::unique_ptr<Connection> connection_;
    bool triedToConnect_ = false;
    // The windows whose WM_TAKE_FOCUS showWithoutFocus took away, to be given back.
    std::set<quintptr> heldWithoutFocus_;
};

} // namespace tessaro::platform
