#include "platform/DeviceScale.h"

#include <cmath>
#include <utility>

namespace tessaro::platform {

namespace {

enum class Rounding { down, up, nearest };

int scaled(int device, int origin, qreal ratio, Rounding rounding) {
    // A hair of slack, so that an exact multiple is not pushed to the next pixel by the
    // division's error.
    constexpr qreal kSlack = 1e-6;
    const qreal within = (device - origin) / ratio;
    switch (rounding) {
    case Rounding::down:
        return origin + int(std::floor(within + kSlack));
    case Rounding::up:
        return origin + int(std::ceil(within - kSlack));
    case Rounding::nearest:
        break;
    }
    return origin + int(std::lround(within));
}

} // namespace

DeviceScale::DeviceScale(std::vector<ScreenScale> screens) : screens_(std::move(screens)) {}

ScreenScale DeviceScale::screenAt(QPoint device) const {
    for (const ScreenScale& screen : screens_) {
        const QRect inDevicePixels(screen.geometry.topLeft(),
                                   screen.geometry.size() * screen.ratio);
        if (inDevicePixels.contains(device))
            return screen;
    }
    return screens_.empty() ? ScreenScale{} : screens_.front();
}

QRect DeviceScale::areaInside(const QRect& device) const {
    if (device.isEmpty())
        return device;
    const ScreenScale first = screenAt(device.topLeft());
    const ScreenScale last = screenAt(device.bottomRight());
    const QPoint firstOrigin = first.geometry.topLeft();
    const QPoint lastOrigin = last.geometry.topLeft();
    // The far edges are taken just past the area, where a whole pixel inside it ends.
    const QPoint topLeft(scaled(device.left(), firstOrigin.x(), first.ratio, Rounding::up),
                         scaled(device.top(), firstOrigin.y(), first.ratio, Rounding::up));
    const QPoint pastEnd(
        scaled(device.left() + device.width(), lastOrigin.x(), last.ratio, Rounding::down),
        scaled(device.top() + device.height(), lastOrigin.y(), last.ratio, Rounding::down));
    return QRect(topLeft, QSize(pastEnd.x() - topLeft.x(), pastEnd.y() - topLeft.y()));
}

QRect DeviceScale::rectangle(const QRect& device) const {
    const ScreenScale screen = screenAt(device.topLeft());
    const QPoint origin = screen.geometry.topLeft();
    const QPoint topLeft(scaled(device.left(), origin.x(), screen.ratio, Rounding::nearest),
                         scaled(device.top(), origin.y(), screen.ratio, Rounding::nearest));
    return QRect(topLeft, QSize(int(std::lround(device.width() / screen.ratio)),
                                int(std::lround(device.height() / screen.ratio))));
}

QMargins DeviceScale::frameAround(const QMargins& device, qreal ratio) {
    const auto nearest = [ratio](int side) { return int(std::lround(side / ratio)); };
    const auto up = [ratio](int side) { return int(std::ceil(side / ratio - 1e-6)); };
    return QMargins(nearest(device.left()), nearest(device.top()), up(device.right()),
                    up(device.bottom()));
}

} // namespace tessaro::platform
