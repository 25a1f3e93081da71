#include "windows/AwaitedPlace.h"

namespace tessaro {

void AwaitedPlace::await(QPoint frame, qint64 nowMs) {
    // The same place asked for again keeps its clock: a manager that never obeys is given up on.
    if (awaited_ != frame)
        askedAtMs_ = nowMs;
    awaited_ = frame;
}

void AwaitedPlace::forget() {
    awaited_.reset();
}

AwaitedPlace::Report AwaitedPlace::reported(QPoint frame, qint64 nowMs) {
    if (!awaited_)
        return Report::usersMove;
    if (frame == *awaited_) {
        forget();
        return Report::arrived;
    }
    if (nowMs - askedAtMs_ < kSettleMs)
        return Report::onTheWay;
    forget();
    return Report::usersMove;
}

} // namespace tessaro
