#pragma once

#include <optional>
#include <QRect>
#include <QtGui/qwindowdefs.h>

namespace tessaro {

// The window that has the desktop's focus, as the window system reports it.
struct ForegroundWindow {
    WId id = 0;
    QRect rect; // in screen coordinates
};

// Asks the window system which window is active; nullopt when it cannot tell or none is.
class ActiveWindowProbe {
public:
    virtual ~ActiveWindowProbe() = default;
    virtual std::optional<ForegroundWindow> activeWindow() = 0;
};

// True when the rectangles share at least one pixel; rectangles that only touch do not.
bool rectanglesOverlap(const QRect& a, const QRect& b);

// Whether the keep-on-top timer must lift our window (own rectangle and id) above the active
// one: only when another window is active and covers part of ours.
bool foregroundOverlaps(const QRect& own, WId ownId,
                        const std::optional<ForegroundWindow>& foreground);

} // namespace tessaro
