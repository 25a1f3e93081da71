#pragma once

#include "windows/ForegroundOverlaps.h"

#include <memory>

namespace tessaro {

// Reads _NET_ACTIVE_WINDOW from the root window over a connection of its own, opened at the
// first question; without an X server every answer is nullopt.
class X11ActiveWindowProbe final : public ActiveWindowProbe {
public:
    X11ActiveWindowProbe();
    ~X11ActiveWindowProbe() override;
    X11ActiveWindowProbe(const X11ActiveWindowProbe&) = delete;
    X11ActiveWindowProbe& operator=(const X11ActiveWindowProbe&) = delete;

    std::optional<ForegroundWindow> activeWindow() override;

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
    bool triedToConnect_ = false;
};

} // namespace tessaro
