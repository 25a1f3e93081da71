#pragma once

#include <optional>
#include <QPoint>
#include <QtGlobal>

namespace tessaro {

// The place the program wants a window's frame at, under a window manager that places windows
// itself (sway) and moves them only when asked. On the way the manager moves the window by its
// own rules (sway into the middle of the output whenever it maps or resizes it, also after it
// has carried out a request that overtook the resize): such a report is neither the user's move
// nor a place to keep, and the place is asked for again. A report of another place once the
// request has had time to settle is the user's move, and ends the waiting.
class AwaitedPlace {
public:
    // How long after a request the manager's reports of other places are taken for its own
    // doing rather than the user's.
    static constexpr qint64 kSettleMs = 2000;

    enum class Report {
        // Nothing awaited, or the request has settled: the user put the window there.
        usersMove,
        // The frame is where it was asked to be.
        arrived,
        // The manager's own doing: ask for the awaited place again, keep nothing.
        onTheWay,
    };

    // The place is owed once the manager has taken the window on; until it has been asked for,
    // every report is on the way.
    void expect(QPoint frame);
    // The manager is asked for `frame` at `nowMs` (milliseconds on a steady clock). Asking again
    // for the place already asked for keeps its clock: a manager that never obeys is given up on.
    void await(QPoint frame, qint64 nowMs);
    void forget();
    std::optional<QPoint> awaited() const { return awaited_; }
    bool asked() const { return askedAtMs_.has_value(); }

    // The manager reports the frame at `frame`.
    Report reported(QPoint frame, qint64 nowMs);

private:
    std::optional<QPoint> awaited_;
    std::optional<qint64> askedAtMs_;
};

} // namespace tessaro
