#include "windows/X11ActiveWindowProbe.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tessaro {
namespace {

// Plays the window manager: makes windows and names the active one on the root window.
class FakeWindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr) << "these tests run inside their own X server";
        root_ = DefaultRootWindow(display_);
        active_ = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    }

    void TearDown() override {
        if (!display_)
            return;
        XDeleteProperty(display_, root_, active_);
        XCloseDisplay(display_);
    }

    Window makeWindow(Window parent, int x, int y, unsigned width, unsigned height) {
        const Window window = XCreateSimpleWindow(display_, parent, x, y, width, height, 0, 0, 0);
        XMapWindow(display_, window);
        XSync(display_, False);
        return window;
    }

    void setActive(Window window) {
        const unsigned long value = window;
        XChangeProperty(display_, root_, active_, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
        XSync(display_, False);
    }

    Display* display_ = nullptr;
    Window root_ = 0;
    Atom active_ = None;
};

TEST_F(FakeWindowManager, ReportsTheActiveWindowInRootCoordinates) {
    X11ActiveWindowProbe probe;
    EXPECT_EQ(probe.activeWindow(), std::nullopt) << "no window manager has named one yet";

    const Window top = makeWindow(root_, 100, 120, 300, 200);
    setActive(top);
    const auto found = probe.activeWindow();
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->id, WId(top));
    EXPECT_EQ(found->rect, QRect(100, 120, 300, 200));

    // A reparenting window manager names the client inside its frame.
    const Window frame = makeWindow(root_, 400, 300, 500, 400);
    const Window client = makeWindow(frame, 5, 25, 490, 370);
    setActive(client);
    const auto framed = probe.activeWindow();
    ASSERT_TRUE(framed.has_value());
    EXPECT_EQ(framed->id, WId(client));
    EXPECT_EQ(framed->rect, QRect(405, 325, 490, 370));
}

TEST_F(FakeWindowManager, NoneOrAWindowThatIsGoneGivesNoAnswerAndNoCrash) {
    X11ActiveWindowProbe probe;
    setActive(None);
    EXPECT_EQ(probe.activeWindow(), std::nullopt);

    const Window gone = makeWindow(root_, 10, 10, 50, 50);
    XDestroyWindow(display_, gone);
    XSync(display_, False);
    setActive(gone);
    EXPECT_EQ(probe.activeWindow(), std::nullopt);

    const Window back = makeWindow(root_, 20, 30, 40, 50);
    setActive(back);
    const auto found = probe.activeWindow();
    ASSERT_TRUE(found.has_value()) << "the probe goes on after a failed request";
    EXPECT_EQ(found->rect, QRect(20, 30, 40, 50));
}

TEST(X11ActiveWindowProbe, WithoutAnXServerThereIsNoActiveWindow) {
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":9999");
    X11ActiveWindowProbe probe;
    const auto found = probe.activeWindow();
    qputenv("DISPLAY", display);
    EXPECT_EQ(found, std::nullopt);
}

} // namespace
} // namespace tessaro
