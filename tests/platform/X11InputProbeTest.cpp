#include "platform/desktop/X11InputProbe.h"

#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tessaro::platform {
namespace {

using testing::spinFor;
using testing::waitUntil;

void xdotool(const QStringList& arguments) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << "xdotool failed";
}

class X11InputProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X server";
        // Right after many short connections a loaded server may refuse one for a moment;
        // the probe tries again at each read.
        ASSERT_TRUE(waitUntil([&] {
            probe.cursorPosition();
            return probe.isConnected();
        }));
        ASSERT_TRUE(probe.hasRawEvents());
    }
    void TearDown() override {
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("keyup"), QStringLiteral("a")});
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mouseup"), QStringLiteral("1")});
    }

    X11InputProbe probe;
};

TEST_F(X11InputProbeTest, AsksTheServerOnlyAfterMotion) {
    spinFor(100);
    const std::optional<CursorPosition> start = probe.cursorPosition();
    ASSERT_TRUE(start.has_value());
    const int queries = probe.pointerQueries();
    spinFor(100);
    for (int tick = 0; tick < 5; ++tick)
        EXPECT_EQ(probe.cursorPosition(), start);
    EXPECT_EQ(probe.pointerQueries(), queries);

    // A relative move goes through the input devices, as a real mouse does.
    xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("7"),
             QStringLiteral("-3")});
    const CursorPosition moved{start->x + 7, start->y - 3};
    EXPECT_TRUE(waitUntil([&] { return probe.cursorPosition() == moved; }));
    EXPECT_EQ(probe.pointerQueries(), queries + 1);
}

TEST_F(X11InputProbeTest, AMouseThatKeepsMovingCostsOneQuestion) {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("300"), QStringLiteral("400")});
    ASSERT_TRUE(waitUntil([&] { return probe.cursorPosition() == CursorPosition{300, 400}; }));
    const int queries = probe.pointerQueries();
    for (int step = 0; step < 20; ++step)
        xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("1"), QStringLiteral("0")});
    EXPECT_TRUE(waitUntil([&] { return probe.cursorPosition() == CursorPosition{320, 400}; }));
    EXPECT_EQ(probe.pointerQueries(), queries + 1);
}

TEST_F(X11InputProbeTest, AWarpedPointerIsFoundWithinTenQuestions) {
    probe.cursorPosition();
    // xdotool's absolute move warps the pointer: no raw motion at all.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("300")});
    spinFor(100);
    bool found = false;
    for (int question = 0; question < 10 && !found; ++question)
        found = probe.cursorPosition() == CursorPosition{200, 300};
    EXPECT_TRUE(found);
}

TEST_F(X11InputProbeTest, AHeldKeyIsActivityAtEveryQuestionUntilItIsReleased) {
    spinFor(100);
    EXPECT_FALSE(probe.takeActivity());
    xdotool({QStringLiteral("keydown"), QStringLiteral("a")});
    ASSERT_TRUE(waitUntil([&] { return probe.anyKeyDown(); }));
    // Holding is not a single press: every question while it is down says so. The first press
    // after a question answers the next one, so the key events are off until then: the
    // server's repeats (sent here as xdotool's, the test's keyboard makes none) go unread.
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_FALSE(probe.hearsKeys()) << tick;
        spinFor(100);
        EXPECT_TRUE(probe.takeActivity()) << tick;
        EXPECT_TRUE(probe.hearsKeys()) << tick;
        xdotool({QStringLiteral("keydown"), QStringLiteral("a")});
        EXPECT_TRUE(waitUntil([&] { return !probe.hearsKeys(); })) << tick;
    }
    // A second with no press: the server is asked, and the key is still down.
    EXPECT_TRUE(probe.takeActivity());
    spinFor(100);
    EXPECT_TRUE(probe.takeActivity());

    xdotool({QStringLiteral("keyup"), QStringLiteral("a")});
    EXPECT_TRUE(waitUntil([&] { return !probe.anyKeyDown(); }));
    // Its press was answered for already.
    EXPECT_FALSE(probe.takeActivity());
}

TEST_F(X11InputProbeTest, AKeyTappedBetweenTwoQuestionsCountsOnce) {
    EXPECT_FALSE(probe.takeActivity());
    xdotool({QStringLiteral("key"), QStringLiteral("b")});
    // Down and up again before the question: the press still counts.
    EXPECT_TRUE(waitUntil([&] { return probe.takeActivity(); }));
    spinFor(100);
    EXPECT_FALSE(probe.takeActivity());
}

TEST_F(X11InputProbeTest, MouseButtonsAreNotKeys) {
    probe.takeActivity();
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    xdotool({QStringLiteral("mousedown"), QStringLiteral("3")});
    spinFor(200);
    EXPECT_FALSE(probe.takeActivity());
    EXPECT_FALSE(probe.anyKeyDown());
    xdotool({QStringLiteral("mouseup"), QStringLiteral("3")});
}

TEST_F(X11InputProbeTest, ClicksAndWheelTurnsCountOnlyWhenAskedFor) {
    probe.countButtons(true);
    spinFor(100);
    probe.takeActivity();
    for (const char* button : {"1", "3", "4", "5"}) {
        SCOPED_TRACE(button);
        xdotool({QStringLiteral("click"), QString::fromLatin1(button)});
        EXPECT_TRUE(waitUntil([&] { return probe.takeActivity(); }));
        spinFor(100);
        EXPECT_FALSE(probe.takeActivity()) << "a click counts once";
        EXPECT_FALSE(probe.anyKeyDown());
    }
    probe.countButtons(false);
    spinFor(100);
    xdotool({QStringLiteral("click"), QStringLiteral("4")});
    spinFor(200);
    EXPECT_FALSE(probe.takeActivity());
}

TEST_F(X11InputProbeTest, AKeyWhoseReleaseWasNeverSeenIsDroppedAtTheNextQuestion) {
    xdotool({QStringLiteral("keydown"), QStringLiteral("a")});
    ASSERT_TRUE(waitUntil([&] { return probe.anyKeyDown(); }));

    // No event loop runs between the release and the question, so only the keymap can tell.
    xdotool({QStringLiteral("keyup"), QStringLiteral("a")});
    probe.reconcileKeys();
    EXPECT_FALSE(probe.anyKeyDown());
    // The press happened since the last question; after that the key is up for good, and the
    // stale events taken in meanwhile must not bring it back.
    EXPECT_TRUE(probe.takeActivity());
    spinFor(200);
    EXPECT_FALSE(probe.anyKeyDown());
    EXPECT_FALSE(probe.takeActivity());
}

// Beside a compositor's idle notification the probe tells of fresh input only: a held key
// repeats on X, where the compositor hears its press alone.
TEST_F(X11InputProbeTest, AsAWitnessItTellsOfFreshPressesAndMovementButNotOfAHeldKey) {
    spinFor(100);
    probe.takeInput();
    EXPECT_FALSE(probe.takeInput());

    xdotool({QStringLiteral("keydown"), QStringLiteral("a")});
    ASSERT_TRUE(waitUntil([&] { return probe.anyKeyDown(); }));
    EXPECT_TRUE(probe.takeInput());
    // A press of a key that is down already, as the server's repeat makes them (it makes none
    // for the test's keyboard).
    xdotool({QStringLiteral("keydown"), QStringLiteral("a")});
    spinFor(300);
    EXPECT_FALSE(probe.takeInput());
    EXPECT_TRUE(probe.anyKeyDown());
    // Another key pressed while the first is held is fresh.
    xdotool({QStringLiteral("key"), QStringLiteral("b")});
    EXPECT_TRUE(waitUntil([&] { return probe.takeInput(); }));
    xdotool({QStringLiteral("keyup"), QStringLiteral("a")});
    EXPECT_TRUE(waitUntil([&] { return !probe.anyKeyDown(); }));
    EXPECT_FALSE(probe.takeInput());

    xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("4"),
             QStringLiteral("4")});
    EXPECT_TRUE(waitUntil([&] { return probe.takeInput(); }));
    spinFor(100);
    EXPECT_FALSE(probe.takeInput());
}

// The compositor, as XWayland's window manager, names the active X window on the root, and
// none while a native Wayland window is active.
TEST_F(X11InputProbeTest, FollowsWhetherTheActiveWindowIsAnXWindow) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    const Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const auto setActive = [&](unsigned long window) {
        XChangeProperty(display, root, activeWindow, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&window), 1);
        XFlush(display);
    };
    setActive(0x400007);

    probe.followActiveWindow();
    EXPECT_TRUE(probe.xWindowActive());
    setActive(0);
    EXPECT_TRUE(waitUntil([&] { return !probe.xWindowActive(); }));
    setActive(0x400009);
    EXPECT_TRUE(waitUntil([&] { return probe.xWindowActive(); }));
    XDeleteProperty(display, root, activeWindow);
    XFlush(display);
    EXPECT_TRUE(waitUntil([&] { return !probe.xWindowActive(); }));
    XCloseDisplay(display);
}

// Another program holding grabs, as a VM viewer or a game does, for as long as it lives.
class GrabbingProgram {
public:
    explicit GrabbingProgram(const QStringList& grabs) {
        process_.start(QStringLiteral(TESSARO_GRAB_INPUT), grabs);
    }
    ~GrabbingProgram() {
        process_.kill();
        process_.waitForFinished();
    }

    // Waits for the next line of its output that starts with the prefix; empty when none came.
    QByteArray waitForLine(const QByteArray& prefix) {
        QByteArray found;
        waitUntil(
            [&] {
                while (found.isEmpty() && process_.canReadLine()) {
                    const QByteArray line = process_.readLine().trimmed();
                    if (line.startsWith(prefix))
                        found = line;
                }
                return !found.isEmpty();
            },
            10000);
        return found;
    }

    // Its window, once the grabs it was asked for are held.
    QString waitUntilReady() {
        const QByteArray line = waitForLine("ready ");
        return QString::fromLatin1(line.split(' ').value(1));
    }

private:
    QProcess process_;
};

TEST_F(X11InputProbeTest, KeysAreSeenWhileAnotherProgramHoldsTheKeyboard) {
    struct GrabCase {
        const char* name;
        QStringList grabs;
    };
    const GrabCase cases[] = {
        {"keyboard grab", {QStringLiteral("--keyboard")}},
        {"keyboard and pointer grab", {QStringLiteral("--keyboard"), QStringLiteral("--pointer")}},
    };
    for (const GrabCase& grabCase : cases) {
        SCOPED_TRACE(grabCase.name);
        GrabbingProgram grabber(grabCase.grabs);
        ASSERT_FALSE(grabber.waitUntilReady().isEmpty()) << "the grab was not taken";
        spinFor(100);
        probe.takeActivity();

        xdotool({QStringLiteral("key"), QStringLiteral("b")});
        EXPECT_TRUE(waitUntil([&] { return probe.takeActivity(); }));

        xdotool({QStringLiteral("keydown"), QStringLiteral("a")});
        EXPECT_TRUE(waitUntil([&] { return probe.anyKeyDown(); }));
        for (int tick = 0; tick < 3; ++tick) {
            spinFor(100);
            EXPECT_TRUE(probe.takeActivity()) << tick;
        }
        xdotool({QStringLiteral("keyup"), QStringLiteral("a")});
        EXPECT_TRUE(waitUntil([&] { return !probe.anyKeyDown(); }));
        probe.takeActivity();
    }
}

TEST_F(X11InputProbeTest, PointerMotionUnderAnotherProgramsGrabIsSeenAtTheNextQuestion) {
    struct PointerCase {
        const char* name;
        QStringList grabs;
        bool drag;
    };
    const PointerCase cases[] = {
        {"pointer grab", {QStringLiteral("--pointer")}, false},
        // A button pressed in a window grabs the pointer for that window's program until the
        // button is let go.
        {"drag in another program's window", {}, true},
    };
    for (const PointerCase& pointerCase : cases) {
        SCOPED_TRACE(pointerCase.name);
        GrabbingProgram grabber(pointerCase.grabs);
        const QString window = grabber.waitUntilReady();
        ASSERT_FALSE(window.isEmpty()) << "the grabbing program did not start";
        if (pointerCase.drag) {
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                     QStringLiteral("50"), QStringLiteral("50")});
            xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
            ASSERT_FALSE(grabber.waitForLine("press 1").isEmpty()) << "the drag did not start";
        }

        // Until the server is asked, answers come from what was last asked: start right after a
        // question, so that a movement missed would stay hidden for nine more questions.
        const int queries = probe.pointerQueries();
        std::optional<CursorPosition> start;
        for (int question = 0; question < 10 && probe.pointerQueries() == queries; ++question)
            start = probe.cursorPosition();
        ASSERT_GT(probe.pointerQueries(), queries);
        ASSERT_TRUE(start.has_value());

        xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("7"),
                 QStringLiteral("-3")});
        const CursorPosition moved{start->x + 7, start->y - 3};
        int question = 1;
        // A tick's second apart would be slow; a tenth of it is ample for the event to arrive.
        for (; question <= 5; ++question) {
            spinFor(100);
            if (probe.cursorPosition() == moved)
                break;
        }
        EXPECT_LE(question, 5) << "the movement was not seen within five questions";
        if (pointerCase.drag)
            xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    }
}

TEST(X11InputProbeWithoutDisplay, CursorReadsFailUntilTheDisplayCanBeOpened) {
    const QByteArray realDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":987");
    X11InputProbe probe;
    EXPECT_FALSE(probe.isConnected());
    EXPECT_EQ(probe.cursorPosition(), std::nullopt);
    EXPECT_EQ(probe.cursorPosition(), std::nullopt);
    EXPECT_FALSE(probe.takeActivity());

    // Once the display answers, the next read connects.
    qputenv("DISPLAY", realDisplay);
    EXPECT_TRUE(waitUntil([&] { return probe.cursorPosition().has_value(); }));
    EXPECT_TRUE(probe.isConnected());
}

} // namespace
} // namespace tessaro::platform
