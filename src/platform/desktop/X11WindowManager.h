#pragma once

#include "platform/WindowManager.h"

#include <memory>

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
    void acceptFocusOnClick(quintptr window) override;
    void setAbove(quintptr window, bool above) override;
    void restoreFromMaximised(quintptr window) override;
    void raiseWithoutActivating(quintptr window) override;
    std::optional<QMargins> frameExtents(quintptr window) override;
    std::optional<QRect> workArea() override;
    bool isRunning() override;

private:
    struct Connection;
    Connection* connection();

    std::unique_ptr<Connection> connection_;
    bool triedToConnect_ = false;
};

} // namespace tessaro::platform
