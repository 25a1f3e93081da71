#pragma once

#include "platform/HoldSignal.h"
#include "platform/SwayIpc.h"

#include <memory>
#include <QObject>

namespace tessaro::platform {

// Whether the window that has the focus is full screen (a presentation, a video, a game).
// Both ask the display server that shows the program's own windows, on a local socket, and
// answer in a few milliseconds: a server that hung would have frozen those windows already.

// On X11: the window in _NET_ACTIVE_WINDOW has _NET_WM_STATE_FULLSCREEN in _NET_WM_STATE, as
// the window manager keeps them. The display is opened at the first reading and kept.
class X11FullScreenWindow final : public QObject, public HoldSignal {
    Q_OBJECT
public:
    explicit X11FullScreenWindow(QObject* parent = nullptr);
    ~X11FullScreenWindow() override;

    bool canRead() const override;
    void read(std::function<void(std::vector<HoldReason>)> done) override;

private:
    bool activeWindowIsFullScreen();

    struct Connection;
    std::unique_ptr<Connection> connection_;
    bool triedToConnect_ = false;
};

// On sway: the focused node of its tree, or a container it is in, is full screen.
class SwayFullScreenWindow final : public QObject, public HoldSignal {
    Q_OBJECT
public:
    explicit SwayFullScreenWindow(std::unique_ptr<SwayIpc> sway, QObject* parent = nullptr);
    ~SwayFullScreenWindow() override;

    bool canRead() const override { return true; }
    void read(std::function<void(std::vector<HoldReason>)> done) override;

private:
    std::unique_ptr<SwayIpc> sway_;
};

} // namespace tessaro::platform
