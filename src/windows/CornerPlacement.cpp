/*
 * Remembers the place a window was last asked to take and tells the window manager's late reports
 * apart from the user's moves. placeFor records each request and its time, with the request it
 * replaced. moved compares reports with these and ends the keeping once a different place is
 * reported after kSettleMs.
 */
#include "windows/CornerPlacement.h"

#include "windows/WindowPlacement.h"

namespace tessaro {

void CornerPlacement::keep(bool left, bool top) {
    keepLeft_ = left;
    keepTop_ = top;
    shownAgain();
}

void CornerPlacement::shownAgain() {
    frame_.reset();
    asked_.reset();
    superseded_.reset();
}

void CornerPlacement::release() {
    keep(false, false);
}

std::optional<QPoint> CornerPlacement::placeFor(QPoint inside, QSize insideSize,
                                                const QMargins& frame, const QRect& workArea,
                                                qint64 nowMs) {
    if (!keeping())
        return std::nullopt;
    frame_ = frame;
    const QPoint corner = defaultPlace(insideSize.grownBy(frame), workArea);
    // Only kept sides go to the corner; the other keeps the inside's present coordinate.
    const QPoint target(keepLeft_ ? corner.x() + frame.left() : inside.x(),
                        keepTop_ ? corner.y() + frame.top() : inside.y());
    if (target == inside && asked_ == target)
        return std::nullopt;
    if (asked_ != target)
        superseded_ = asked_;
    asked_ = target;
    askedAtMs_ = nowMs;
    if (target == inside)
        return std::nullopt;
    return target;
}

bool CornerPlacement::moved(QPoint inside, const QMargins& frame, qint64 nowMs) {
    if (!keeping())
        return false;
    if (!asked_ || frame_ != frame)
        return true;
    if (superseded_ && inside == *superseded_ && inside != *asked_) {
        superseded_.reset();
        return true;
    }
    if (inside != *asked_ && nowMs - askedAtMs_ >= kSettleMs)
        release();
    return false;
}

} // namespace tessaro
