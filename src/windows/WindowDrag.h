#pragma once

#include <optional>
#include <QMouseEvent>
#include <QPoint>

namespace tessaro {

// Dragging a window by any part of it: a press starts, each move shifts the window by the
// mouse's displacement since the last step, the release ends. Which buttons may start a drag
// is the window's own rule.
struct WindowDrag {
    bool dragging = false;
    // The mouse's screen position at the last step.
    int dx = 0;
    int dy = 0;

    void start(const QMouseEvent& event) {
        const QPoint grip = event.globalPosition().toPoint();
        dx = grip.x();
        dy = grip.y();
        dragging = true;
    }

    // Where the window goes for this mouse move; nothing while no drag is under way.
    std::optional<QPoint> step(const QPoint& windowPosition, const QMouseEvent& event) {
        if (!dragging)
            return std::nullopt;
        const QPoint p = event.globalPosition().toPoint();
        const QPoint target(windowPosition.x() + p.x() - dx, windowPosition.y() + p.y() - dy);
        dx = p.x();
        dy = p.y();
        return target;
    }

    void stop() { dragging = false; }
};

} // namespace tessaro
