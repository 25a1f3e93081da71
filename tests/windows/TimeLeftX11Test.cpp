// The window on a real X server without a window manager: what only the window system can
// tell, the close request, the Alt+F4 key and the stacking order.
#include "support/Wait.h"
#include "TimeLeftTestSupport.h"
#include "windows/CornerPlacement.h"
#include "windows/X11ActiveWindowProbe.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tessaro {
namespace {

using testing::HookRecord;
using testing::SettingsFile;

class TimeLeftOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
        root_ = DefaultRootWindow(display_);
    }

    void TearDown() override {
        if (display_) {
            for (const char* property :
                 {"_NET_ACTIVE_WINDOW", "_NET_SUPPORTING_WM_CHECK", "_NET_WORKAREA"})
                XDeleteProperty(display_, root_, atom(property));
            XCloseDisplay(display_);
        }
    }

    Atom atom(const char* name) { return XInternAtom(display_, name, False); }

    std::unique_ptr<TimeLeftWindow> startedWindow(
        std::unique_ptr<ActiveWindowProbe> probe = std::make_unique<testing::NoActiveWindow>()) {
        file_.write("Left=100\nTop=100\nWidth=265\nHeight=85\n");
        auto timeLeft = testing::makeTimeLeft(file_.ini(), record_, std::move(probe));
        testing::startUp(*timeLeft);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(timeLeft.get()));
        return timeLeft;
    }

    // What a window manager sends when the user clicks the close button.
    void askToClose(WId window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(atom("WM_DELETE_WINDOW"));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
        XFlush(display_);
    }

    Window makeWindow(int x, int y, unsigned width, unsigned height) {
        const Window window = XCreateSimpleWindow(display_, root_, x, y, width, height, 0, 0, 0);
        XMapRaised(display_, window);
        XSync(display_, False);
        return window;
    }

    void setActive(Window window) {
        const unsigned long value = window;
        XChangeProperty(display_, root_, atom("_NET_ACTIVE_WINDOW"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
        XSync(display_, False);
    }

    void setCardinals(Window window, const char* property, const QList<long>& values) {
        XChangeProperty(display_, window, atom(property), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.constData()),
                        int(values.size()));
        XSync(display_, False);
    }

    // What a window manager and its panel say on the root window; no manager takes the window.
    void announceManager() {
        const long check = long(root_);
        XChangeProperty(display_, root_, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
        XSync(display_, False);
    }
    void setWorkAreaHeight(int height) {
        setCardinals(root_, "_NET_WORKAREA", {0, 0, screenWidth(), height});
    }
    int screenWidth() { return DisplayWidth(display_, DefaultScreen(display_)); }

    // A window whose place was never saved, shown where a window manager is announced and the
    // work area ends `workAreaHeight` down; no manager takes the window.
    std::unique_ptr<TimeLeftWindow> startedWithUnsavedPlace(int workAreaHeight) {
        announceManager();
        setWorkAreaHeight(workAreaHeight);
        auto timeLeft = testing::makeTimeLeft(file_.ini(), record_);
        testing::startUp(*timeLeft);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(timeLeft.get()));
        return timeLeft;
    }

    // Where the window's inside is on the screen, as the X server has it.
    QPoint insideOf(Window window) {
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child);
        return {x, y};
    }

    // Whether `upper` is stacked above `lower` among the root's children.
    bool above(Window upper, Window lower) {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        XQueryTree(display_, root_, &rootReturn, &parent, &children, &count);
        int upperIndex = -1;
        int lowerIndex = -1;
        for (unsigned int i = 0; i < count; ++i) {
            if (children[i] == upper)
                upperIndex = int(i);
            if (children[i] == lower)
                lowerIndex = int(i);
        }
        if (children)
            XFree(children);
        return upperIndex > lowerIndex && lowerIndex >= 0;
    }

    Display* display_ = nullptr;
    Window root_ = 0;
    SettingsFile file_;
    HookRecord record_;
};

TEST_F(TimeLeftOnX11, TheScreenShowsWhatTheWindowPaints) {
    file_.write("ShowIdleTime=ON\n");
    auto timeLeft = testing::makeTimeLeft(file_.ini(), record_);
    testing::startUp(*timeLeft);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(timeLeft.get()));
    timeLeft->setCountingColours(true);
    const QImage painted = timeLeft->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage onScreen;
    // The server may not have the last repaint yet; the comparison waits for it.
    tessaro::testing::waitUntil([&] {
        onScreen =
            timeLeft->screen()
                ->grabWindow(0, timeLeft->x(), timeLeft->y(), timeLeft->width(), timeLeft->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        return onScreen == painted;
    });
    const QString folder = qEnvironmentVariable("TESSARO_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        onScreen.save(QDir(folder).filePath(QStringLiteral("tessaro-timeleft-xvfb.png")));
    EXPECT_EQ(onScreen, painted);
    EXPECT_EQ(onScreen.pixelColor(timeLeft->workCaption->mapTo(timeLeft.get(), QPoint(0, 0))),
              QColor(255, 255, 128));
}

TEST_F(TimeLeftOnX11, TheCloseButtonHidesTheWindowWithTheBalloonAndKeepsIt) {
    auto timeLeft = startedWindow();
    askToClose(timeLeft->winId());
    ASSERT_TRUE(tessaro::testing::waitUntil([&] { return !timeLeft->isVisible(); }));
    ASSERT_EQ(record_.balloons.size(), 1);
    EXPECT_EQ(record_.balloons.front().title, QStringLiteral("Still Here"));
    EXPECT_FALSE(record_.terminated);

    timeLeft->showWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(timeLeft.get()));
}

TEST_F(TimeLeftOnX11, AltF4WithTheKeyboardFocusEndsTheProgramWithoutBalloon) {
    auto timeLeft = startedWindow();
    // The window never takes the focus by itself; here the user has given it the focus.
    timeLeft->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(timeLeft.get()));
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")});
    ASSERT_TRUE(xdotool.waitForFinished(10000)) << "xdotool is one of the test packages";
    ASSERT_EQ(xdotool.exitCode(), 0);
    EXPECT_TRUE(tessaro::testing::waitUntil([&] { return record_.terminated; }));
    EXPECT_TRUE(record_.balloons.isEmpty());
}

TEST_F(TimeLeftOnX11, TheKeepOnTopTimerLiftsTheWindowOnlyAboveAnOverlappingActiveWindow) {
    auto timeLeft = startedWindow(std::make_unique<X11ActiveWindowProbe>());
    // Switching on re-shows the window (its flags change), so the others come after.
    timeLeft->setStayOnTop(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(timeLeft.get()));
    // The widget's own id goes stale when its flags change; the window's is current.
    const Window own = Window(timeLeft->windowHandle()->winId());
    const QRect frame = timeLeft->frameGeometry();

    // Just touching the right edge: no overlap, so it stays underneath.
    const Window neighbour = makeWindow(frame.x() + frame.width(), frame.y(), 200, 200);
    setActive(neighbour);
    ASSERT_TRUE(above(neighbour, own));
    tessaro::testing::spinFor(1200);
    EXPECT_TRUE(above(neighbour, own)) << "touching windows do not overlap";

    const Window cover = makeWindow(frame.x() + 20, frame.y() + 20, 200, 200);
    setActive(cover);
    ASSERT_TRUE(above(cover, own));
    EXPECT_TRUE(tessaro::testing::waitUntil([&] { return above(own, cover); }));

    timeLeft->setStayOnTop(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(timeLeft.get()));
    const Window ownAgain = Window(timeLeft->windowHandle()->winId());
    XRaiseWindow(display_, cover);
    XSync(display_, False);
    ASSERT_TRUE(above(cover, ownAgain));
    tessaro::testing::spinFor(1200);
    EXPECT_TRUE(above(cover, ownAgain)) << "switched off, the timer leaves the stacking alone";
}

// A window manager announces the frame on the window before its report of the framed window
// reaches the toolkit; here that report never comes, so the toolkit knows of no frame at all.
TEST_F(TimeLeftOnX11, AnUnsavedPlaceKeepsTheFrameInTheCornerUntilTheUserMovesTheWindow) {
    auto timeLeft = startedWithUnsavedPlace(1050);
    const Window own = Window(timeLeft->windowHandle()->winId());
    const int right = screenWidth() - 1; // the frame's right side is a pixel wide
    setCardinals(own, "_NET_FRAME_EXTENTS", {1, 1, 20, 4});
    const auto insideAt = [&](int x, int y) {
        return tessaro::testing::waitUntil([&] { return insideOf(own) == QPoint(x, y); });
    };
    EXPECT_TRUE(insideAt(right - 265, 1050 - 4 - 85))
        << "framed: " << insideOf(own).x() << "," << insideOf(own).y();
    // The place written is the frame's, which is what the next start puts back.
    const auto written = [&] {
        return QPoint(file_.read(u"Left").toInt(), file_.read(u"Top").toInt());
    };
    EXPECT_TRUE(tessaro::testing::waitUntil([&] {
        return written() == QPoint(right - 265 - 1, 1050 - 4 - 85 - 20);
    })) << "written: "
        << written().x() << "," << written().y();

    // A panel that takes a taller strip, then a taller window.
    setWorkAreaHeight(1000);
    EXPECT_TRUE(insideAt(right - 265, 1000 - 4 - 85)) << "taller panel: " << insideOf(own).y();
    timeLeft->ensureHeightAtLeast(120);
    EXPECT_TRUE(insideAt(right - 265, 1000 - 4 - 120)) << "taller window: " << insideOf(own).y();

    // Moved by the user through the window manager once the last move asked for has settled,
    // it stays where they put it.
    tessaro::testing::spinFor(int(CornerPlacement::kSettleMs) + 200);
    XMoveWindow(display_, own, 600, 400);
    XSync(display_, False);
    ASSERT_TRUE(tessaro::testing::waitUntil(
        [&] { return timeLeft->geometry().topLeft() == QPoint(600, 400); }));
    setWorkAreaHeight(900);
    setCardinals(own, "_NET_FRAME_EXTENTS", {2, 2, 24, 6});
    timeLeft->ensureHeightAtLeast(130);
    tessaro::testing::spinFor(500);
    EXPECT_EQ(insideOf(own), QPoint(600, 400));
}

TEST_F(TimeLeftOnX11, AWindowManagerSlowToFrameTheWindowStillPutsItInTheCorner) {
    auto timeLeft = startedWithUnsavedPlace(1050);
    // Longer than the window looks for the frame by itself.
    tessaro::testing::spinFor(3500);
    const Window own = Window(timeLeft->windowHandle()->winId());
    setCardinals(own, "_NET_FRAME_EXTENTS", {1, 1, 20, 4});
    // The manager's report of the window it has framed.
    XMoveWindow(display_, own, 300, 300);
    XSync(display_, False);
    const QPoint corner(screenWidth() - 1 - 265, 1050 - 4 - 85);
    EXPECT_TRUE(tessaro::testing::waitUntil([&] { return insideOf(own) == corner; }))
        << insideOf(own).x() << "," << insideOf(own).y();
}

} // namespace
} // namespace tessaro
