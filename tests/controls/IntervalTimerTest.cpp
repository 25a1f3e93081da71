#include "controls/IntervalTimer.h"

#include <gtest/gtest.h>
#include <limits>
#include <QEventLoop>

namespace tessaro {
namespace {

TEST(IntervalTimer, TicksOnlyWhenEnabledWithAnInterval) {
    IntervalTimer timer;
    EXPECT_FALSE(timer.enabled());
    EXPECT_FALSE(timer.isTicking());

    timer.setInterval(500);
    timer.setEnabled(true);
    EXPECT_TRUE(timer.isTicking());
    EXPECT_EQ(timer.tickInterval(), 500);

    // Interval 0 keeps the timer enabled but still, instead of firing on every loop pass.
    timer.setInterval(0);
    EXPECT_TRUE(timer.enabled());
    EXPECT_FALSE(timer.isTicking());

    timer.setInterval(250);
    EXPECT_TRUE(timer.isTicking());
    EXPECT_EQ(timer.tickInterval(), 250);

    timer.setEnabled(false);
    EXPECT_FALSE(timer.isTicking());
    EXPECT_EQ(timer.interval(), 250u);
}

TEST(IntervalTimer, IntervalsBeyondQTimersRangeAreCapped) {
    IntervalTimer timer;
    timer.setInterval(std::numeric_limits<quint32>::max());
    timer.setEnabled(true);
    EXPECT_EQ(timer.interval(), std::numeric_limits<quint32>::max());
    EXPECT_TRUE(timer.isTicking());
    EXPECT_EQ(timer.tickInterval(), std::numeric_limits<int>::max());
}

TEST(IntervalTimer, DeliversTicksToItsHandler) {
    IntervalTimer timer;
    QEventLoop loop;
    int ticks = 0;
    timer.setOnTick([&] {
        if (++ticks == 2) {
            loop.quit();
        }
    });
    timer.setInterval(1);
    timer.setEnabled(true);
    // Only a guard against hanging: the loop ends as soon as two ticks arrived.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(ticks, 2);
}

} // namespace
} // namespace tessaro
