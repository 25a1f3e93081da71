#include "controls/IntervalTimer.h"

#include <gtest/gtest.h>
#include <limits>
#include <QEventLoop>

namespace tessaro {
namespace {

TEST(IntervalTimer, TicksOnlyWhenEnabledWithAnInterval) {
    IntervalTimer timer;
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(timer.IsTicking());

    timer.SetInterval(500);
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.IsTicking());
    EXPECT_EQ(timer.TickInterval(), 500);

    // Interval 0 keeps the timer enabled but still, instead of firing on every loop pass.
    timer.SetInterval(0);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_FALSE(timer.IsTicking());

    timer.SetInterval(250);
    EXPECT_TRUE(timer.IsTicking());
    EXPECT_EQ(timer.TickInterval(), 250);

    timer.SetEnabled(false);
    EXPECT_FALSE(timer.IsTicking());
    EXPECT_EQ(timer.Interval(), 250u);
}

TEST(IntervalTimer, IntervalsBeyondQTimersRangeAreCapped) {
    IntervalTimer timer;
    timer.SetInterval(std::numeric_limits<quint32>::max());
    timer.SetEnabled(true);
    EXPECT_EQ(timer.Interval(), std::numeric_limits<quint32>::max());
    EXPECT_TRUE(timer.IsTicking());
    EXPECT_EQ(timer.TickInterval(), std::numeric_limits<int>::max());
}

TEST(IntervalTimer, DeliversTicksToItsHandler) {
    IntervalTimer timer;
    QEventLoop loop;
    int ticks = 0;
    timer.SetOnTimer([&] {
        if (++ticks == 2) {
            loop.quit();
        }
    });
    timer.SetInterval(1);
    timer.SetEnabled(true);
    // Only a guard against hanging: the loop ends as soon as two ticks arrived.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(ticks, 2);
}

} // namespace
} // namespace tessaro
