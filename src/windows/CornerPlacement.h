#pragma once

#include <optional>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

namespace tessaro {

// Keeps a window whose place was never saved with its whole frame in the bottom-right corner of
// the work area, until the user moves it. That corner is known only bit by bit after the window
// is shown: the window manager frames it a moment later, a panel that starts late takes its
// strip, the window's own size changes. Places are those of the window's inside, without the
// frame, as the window system reports them back, so a toolkit that has not yet heard of the
// frame cannot throw them off.
class CornerPlacement {
public:
    // How long after a place is asked for the window system's reports of other places are
    // taken for the way there (the manager's reports from before it had the request), not for
    // the user's doing.
    static constexpr qint64 kSettleMs = 2000;

    // Begins keeping the sides whose place came from the default.
    void keep(bool left, bool top);
    // The window is shown anew, perhaps as a new native window the manager frames afresh: the
    // next report of its place is not the user's and calls for the corner again.
    void shownAgain();
    // The window is the user's from now on.
    void release();
    bool keeping() const { return keepLeft_ || keepTop_; }

    // Where the inside of the window goes, asked at `nowMs`, so that its frame sits in the
    // corner; nullopt when it is there already or no side is kept.
    std::optional<QPoint> placeFor(QPoint inside, QSize insideSize, const QMargins& frame,
                                   const QRect& workArea, qint64 nowMs);

    // The window system reports the inside at `inside`, framed by `frame`, at `nowMs`. True when
    // the corner has to be worked out again: nothing was placed yet, or the frame is not the
    // one the last place was for, or the window went to a place asked for before the last one
    // (the manager carried out an earlier request after the newer one was worked out). A report
    // of another place than the one asked for, once that has had time to settle, is the user's
    // move, and ends the keeping.
    bool moved(QPoint inside, const QMargins& frame, qint64 nowMs);

private:
    bool keepLeft_ = false;
    bool keepTop_ = false;
    std::optional<QMargins> frame_; // the frame of the last place asked for
    std::optional<QPoint> asked_;   // the last place asked for, or found in the corner
    // The place asked for before asked_, which the manager may still carry out; once only.
    std::optional<QPoint> superseded_;
    qint64 askedAtMs_ = 0;
};

} // namespace tessaro
