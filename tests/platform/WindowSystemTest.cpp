#include "platform/WindowSystem.h"

#include <gtest/gtest.h>

namespace tessaro::platform {
namespace {

struct PlatformCase {
    WindowSystemEnvironment environment;
    QByteArray expected;
};

class QtPlatformChoiceTest : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(QtPlatformChoiceTest, RunsTheWindowsThroughXWhereBothAreThere) {
    const WindowSystemEnvironment& environment = GetParam().environment;
    EXPECT_EQ(chooseQtPlatform(environment), GetParam().expected)
        << "QT_QPA_PLATFORM=" << environment.qtPlatform.constData()
        << " WAYLAND_DISPLAY=" << environment.waylandDisplay.constData()
        << " DISPLAY=" << environment.x11Display.constData();
}

// Fields: QT_QPA_PLATFORM, WAYLAND_DISPLAY, DISPLAY; empty means unset.
INSTANTIATE_TEST_SUITE_P(
    Sessions, QtPlatformChoiceTest,
    ::testing::Values(PlatformCase{{"", "wayland-0", ":0"}, "xcb"},
                      PlatformCase{{"", "/run/user/1000/wayland-1", ":1"}, "xcb"},
                      // No XWayland: Qt's own choice, which is Wayland.
                      PlatformCase{{"", "wayland-0", ""}, ""}, PlatformCase{{"", "", ":0"}, ""},
                      // The user's choice stands, even where we would pick another.
                      PlatformCase{{"wayland", "wayland-0", ":0"}, ""},
                      PlatformCase{{"offscreen", "wayland-0", ":0"}, ""}));

TEST(QtPlatformSelection, SetsTheVariableOnlyWhenItChooses) {
    const QByteArray saved[] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY")};
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("WAYLAND_DISPLAY", "wayland-test");
    // This test binary runs under its own Xvfb, so DISPLAY is set.
    ASSERT_FALSE(qgetenv("DISPLAY").isEmpty());
    selectQtPlatform();
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), "xcb");

    qputenv("QT_QPA_PLATFORM", "wayland");
    selectQtPlatform();
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), "wayland");

    for (const auto& [name, value] :
         {std::pair{"QT_QPA_PLATFORM", saved[0]}, std::pair{"WAYLAND_DISPLAY", saved[1]}}) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

} // namespace
} // namespace tessaro::platform
