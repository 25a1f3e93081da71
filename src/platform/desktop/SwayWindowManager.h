#pragma once

#include "platform/SwayIpc.h"
#include "platform/SwayTree.h"
#include "platform/WindowManager.h"

#include <memory>

namespace tessaro::platform {

// The window manager of a sway session, asked through sway's IPC for what the X hints cannot
// get from it. Under XWayland sway takes no place from a window (it puts every floating window
// in the middle of its output when it maps or resizes it), announces no frame and no work area:
// the frame and the work area come from its tree, and places are its own "move" commands on the
// window's container. The X hints still go to the X window manager beside it (wlroots' own).
// A native Wayland window cannot be found in the tree by anything of its own; for it sway is
// only the manager that tiles what is not of fixed size.
class SwayWindowManager final : public WindowManager {
public:
    enum class Windows { xwayland, nativeWayland };

    // `x11` carries the X hints; null for native Wayland windows.
    SwayWindowManager(std::unique_ptr<SwayIpc> ipc, std::unique_ptr<WindowManager> x11,
                      Windows windows, qint64 pid);
    ~SwayWindowManager() override;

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
    bool placesWindowsItself() override;
    bool moveFrame(quintptr window, QPoint topLeft) override;
    bool floatsOnlyFixedSizes() override;
    bool reportsWindowPlaces() override;

private:
    bool answers();
    std::optional<SwayWindow> find(quintptr window);

    std::unique_ptr<SwayIpc> ipc_;
    std::unique_ptr<WindowManager> x11_;
    Windows windows_;
    qint64 pid_;
    std::optional<bool> answers_;
};

} // namespace tessaro::platform
