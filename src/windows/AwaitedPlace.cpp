#include "windows/AwaitedPlace.h"

namespace tessaro {

void AwaitedPlace::expect(QPoint frame) {
    awaited_ = frame;
    askedAtMs_.reset();
}

void AwaitedPlace::await(QPoint frame, qint64 nowMs) {
    if (awaited_ != frame || !askedAtMs_)
        askedAtMs_ = nowMs;
    awaited_ = frame;
}

void AwaitedPlace::forget() {
    awaited_.reset();
    askedAtMs_.reset();
}

AwaitedPlace::Report AwaitedPlace::reported(QPoint frame, qint64 nowMs) {
    if (!awaited_)
        return Report::usersMove;
    // Arrived, the place is still awaited until the request settles: a resize the manager takes
    // after the move puts the window in the middle again.
    if (frame == *awaited_)
        return Report::arrived;
    if (!askedAtMs_ || nowMs - *askedAtMs_ < kSettleMs)
        return Report::onTheWay;
    forget();
    return Report::usersMove;
}

} // namespace tessaro
