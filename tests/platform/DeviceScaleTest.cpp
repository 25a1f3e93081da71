// Turning the window manager's device pixels into the toolkit's coordinates on scaled desktops:
// work areas end on whole pixels inside them, frames never come out smaller on the right and
// bottom, and each monitor of two is turned over by its own scale.
#include "platform/DeviceScale.h"

#include <gtest/gtest.h>

namespace tessaro::platform {
namespace {

struct AreaCase {
    const char* name;
    qreal ratio;
    QRect device;
    QRect expected;
};

TEST(DeviceScale, AWorkAreaShrinksToTheWholePixelsInsideIt) {
    // One 1920x1080 monitor with a panel 30 device pixels high along the bottom, or 27 along
    // the top (xfce4-panel).
    const AreaCase cases[] = {
        {"scale 1", 1.0, QRect(0, 0, 1920, 1050), QRect(0, 0, 1920, 1050)},
        {"scale 1.5, bottom panel", 1.5, QRect(0, 0, 1920, 1050), QRect(0, 0, 1280, 700)},
        {"scale 1.5, top panel", 1.5, QRect(0, 27, 1920, 1053), QRect(0, 18, 1280, 702)},
        {"scale 2, bottom panel", 2.0, QRect(0, 0, 1920, 1050), QRect(0, 0, 960, 525)},
        {"scale 2, top panel", 2.0, QRect(0, 27, 1920, 1053), QRect(0, 14, 960, 526)},
        {"scale 1.25, odd panel", 1.25, QRect(0, 0, 1920, 1049), QRect(0, 0, 1536, 839)},
    };
    for (const AreaCase& c : cases) {
        const QSize logicalScreen(qRound(1920 / c.ratio), qRound(1080 / c.ratio));
        const DeviceScale scale({{QRect(QPoint(0, 0), logicalScreen), c.ratio}});
        const QRect area = scale.areaInside(c.device);
        EXPECT_EQ(area, c.expected) << c.name;
        // Whatever the rounding, no scaled pixel of the area lies under the panel.
        EXPECT_LE((area.y() + area.height()) * c.ratio, c.device.y() + c.device.height()) << c.name;
        EXPECT_GE(area.y() * c.ratio, c.device.y()) << c.name;
    }
}

TEST(DeviceScale, EachMonitorIsScaledFromItsOwnCorner) {
    // Two 1920x1080 monitors side by side at scale 2: the toolkit keeps the right one's corner
    // at 1920 and halves only what lies within it.
    const DeviceScale scale({{QRect(0, 0, 960, 540), 2.0}, {QRect(1920, 0, 960, 540), 2.0}});
    // One work area over both, with a panel along the bottom of both.
    const QRect area = scale.areaInside(QRect(0, 0, 3840, 1050));
    EXPECT_EQ(area.topLeft(), QPoint(0, 0));
    EXPECT_EQ(area.x() + area.width(), 2880);
    EXPECT_EQ(area.y() + area.height(), 525);
    EXPECT_EQ(area & QRect(1920, 0, 960, 540), QRect(1920, 0, 960, 525));
    // A window on the right monitor.
    EXPECT_EQ(scale.rectangle(QRect(2400, 100, 532, 195)), QRect(2160, 50, 266, 98));
    // Mixed scales: a 1.5 monitor to the right of an unscaled one.
    const DeviceScale mixed({{QRect(0, 0, 1920, 1080), 1.0}, {QRect(1920, 0, 1280, 720), 1.5}});
    EXPECT_EQ(mixed.rectangle(QRect(1920 + 300, 150, 300, 150)), QRect(2120, 100, 200, 100));
    EXPECT_EQ(mixed.rectangle(QRect(300, 150, 300, 150)), QRect(300, 150, 300, 150));
}

TEST(DeviceScale, FramesNeverComeOutSmallerOnTheRightOrBottom) {
    struct FrameCase {
        qreal ratio;
        QMargins device;
        QMargins expected;
    };
    // openbox's frame (1, 1, 20, 5 as left, right, top, bottom) and xfwm4's (5, 5, 29, 5).
    const FrameCase cases[] = {
        {1.0, QMargins(1, 20, 1, 5), QMargins(1, 20, 1, 5)},
        {1.5, QMargins(1, 20, 1, 5), QMargins(1, 13, 1, 4)},
        {2.0, QMargins(1, 20, 1, 5), QMargins(1, 10, 1, 3)},
        {2.0, QMargins(5, 29, 5, 5), QMargins(3, 15, 3, 3)},
        {1.5, QMargins(0, 0, 0, 0), QMargins(0, 0, 0, 0)},
        {1.5, QMargins(3, 3, 3, 3), QMargins(2, 2, 2, 2)},
    };
    for (const FrameCase& c : cases) {
        const QMargins frame = DeviceScale::frameAround(c.device, c.ratio);
        EXPECT_EQ(frame, c.expected) << c.ratio << " " << c.device.top();
        EXPECT_GE(frame.right() * c.ratio, c.device.right());
        EXPECT_GE(frame.bottom() * c.ratio, c.device.bottom());
    }
}

} // namespace
} // namespace tessaro::platform
