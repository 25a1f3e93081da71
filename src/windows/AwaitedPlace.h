#pragma once

#include <optional>
#include <QPoint>
#include <QtGlobal>

namespace tessaro {

// The place the program last asked a window manager that places windows itself (sway) to put a
// window's frame, until the manager reports the frame there. On the way the manager moves the
// window by its own rules (sway into the middle of the output whenever it maps or resizes it):
// such a report is neither the user's move nor a place to keep, and the place is asked for again.
// A report of another place once the request has had time to settle is the user's move.
class AwaitedPlace {
public:
    // How long after a request the manager's reports of other places are taken for its own
    // doing rather than the user's.
    static constexpr qint64 kSettleMs = 2000;

    enum class Report {
        // No place awaited, or the request has settled: the user put the window there.
        usersMove,
        // The frame is where it was asked to be.
        arrived,
        // The manager's own doing: ask for the awaited place again, keep nothing.
        onTheWay,
    };

    // Asks for the frame at `frame` at `nowMs` (milliseconds on a steady clock).
    void await(QPoint frame, qint64 nowMs);
    void forget();
    std::optional<QPoint> awaited() const { return awaited_; }

    // The manager reports the frame at `frame`.
    Report reported(QPoint frame, qint64 nowMs);

private:
    std::optional<QPoint> awaited_;
    qint64 askedAtMs_ = 0;
};

} // namespace tessaro
