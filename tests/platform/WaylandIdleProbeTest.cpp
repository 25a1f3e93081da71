#include "platform/desktop/WaylandIdleProbe.h"

#include "FakeIdleCompositor.h"
#include "platform/CrossCheckedIdleProbe.h"
#include "platform/desktop/PlatformFactory.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

namespace tessaro::platform {
namespace {

using testing::FakeIdleCompositor;
using testing::waitUntil;

// No compositor Debian 12 ships offers ext-idle-notify-v1 version 2, so the probe meets one of
// the test's own.
class WaylandIdleProbeTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_FALSE(compositor.socketName().isEmpty()) << "no socket for the compositor";
        waylandDisplay_ = qgetenv("WAYLAND_DISPLAY");
        qputenv("WAYLAND_DISPLAY", compositor.socketName().toLocal8Bit());
    }
    void TearDown() override { qputenv("WAYLAND_DISPLAY", waylandDisplay_); }

    bool offersInputIdle() const { return GetParam() >= 2; }

    FakeIdleCompositor compositor{GetParam()};

private:
    QByteArray waylandDisplay_;
};

TEST_P(WaylandIdleProbeTest, AsksForTheInputIdleNotificationWhereTheCompositorOffersIt) {
    EXPECT_EQ(WaylandIdleProbe::survey().extIdleNotifierVersion,
              static_cast<std::uint32_t>(GetParam()));
    WaylandIdleProbe probe(WaylandIdleProbe::Protocol::extIdleNotify);
    ASSERT_TRUE(probe.isListening());
    ASSERT_TRUE(waitUntil(
        [&] { return compositor.idleNotifications() + compositor.inputIdleNotifications() == 1; }));
    EXPECT_EQ(compositor.inputIdleNotifications(), offersInputIdle() ? 1 : 0);
    EXPECT_EQ(probe.ignoresInhibitors(), offersInputIdle());

    // Either notification is heard the same way: silence past the first second and a half is
    // work, unless the compositor said "idle".
    compositor.sayIdle();
    testing::spinFor(1600);
    EXPECT_FALSE(probe.takeActivity());
    compositor.sayResumed();
    EXPECT_TRUE(waitUntil([&] { return probe.takeActivity(); }));
}

TEST_P(WaylandIdleProbeTest, OnlyAnInhibitableNotificationIsCheckedAgainstXWayland) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
    const std::unique_ptr<InputProbe> probe = createInputProbe();
    EXPECT_EQ(dynamic_cast<CrossCheckedIdleProbe*>(probe.get()) != nullptr, !offersInputIdle());
    EXPECT_EQ(dynamic_cast<WaylandIdleProbe*>(probe.get()) != nullptr, offersInputIdle());
}

INSTANTIATE_TEST_SUITE_P(NotifierVersions, WaylandIdleProbeTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "version" + std::to_string(param.param);
                         });

} // namespace
} // namespace tessaro::platform
