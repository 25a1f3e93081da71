#pragma once

#include <optional>
#include <QMargins>
#include <QRect>
#include <QtGlobal>
#include <vector>

namespace tessaro::platform {

// One screen as the toolkit sees it: its place in the toolkit's coordinates and how many of the
// window system's device pixels make one of them.
struct ScreenScale {
    QRect geometry;
    qreal ratio = 1;
};

// The window manager speaks in device pixels, the toolkit in its own coordinates, which differ
// on a scaled desktop (Xft.dpi 144 or 192, QT_SCALE_FACTOR). The toolkit keeps each screen's
// top-left corner where the device pixels put it and scales only what lies within the screen,
// so a place is turned over by the screen that holds it.
class DeviceScale {
public:
    explicit DeviceScale(std::vector<ScreenScale> screens);

    // A part of the desktop given in device pixels (a work area), shrunk to the whole toolkit
    // pixels that lie inside it, so that a window placed against its edges stays within it.
    QRect areaInside(const QRect& device) const;
    // A window's rectangle given in device pixels, rounded to the nearest toolkit pixels.
    QRect rectangle(const QRect& device) const;
    // The frame a window manager puts round a window on a screen of `ratio`. Its right and
    // bottom sides are rounded up, for the same reason: a window placed against the right or
    // bottom edge by them never reaches past it. Its left and top sides lead from the frame's
    // place to the inside's and back, and are rounded to the nearest, as the toolkit does.
    static QMargins frameAround(const QMargins& device, qreal ratio);

private:
    // The screen that holds the device pixel; the first one when none does.
    ScreenScale screenAt(QPoint device) const;

    std::vector<ScreenScale> screens_;
};

} // namespace tessaro::platform
