#include "platform/X11InputProbe.h"

#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QProcess>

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
        ASSERT_TRUE(probe.isConnected());
        ASSERT_TRUE(probe.hasRawKeyEvents());
        probe.setKeyPressedHandler([this] { ++presses; });
    }
    void TearDown() override {
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("keyup"), QStringLiteral("a")});
    }

    X11InputProbe probe;
    int presses = 0;
};

TEST_F(X11InputProbeTest, ReadsWhereThePointerIs) {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("300")});
    EXPECT_EQ(probe.cursorPosition(), (CursorPosition{200, 300}));
    xdotool({QStringLiteral("mousemove"), QStringLiteral("201"), QStringLiteral("300")});
    EXPECT_EQ(probe.cursorPosition(), (CursorPosition{201, 300}));
}

TEST_F(X11InputProbeTest, SeesAHeldKeyFromEventsUntilItIsReleased) {
    EXPECT_FALSE(probe.anyKeyDown());
    xdotool({QStringLiteral("keydown"), QStringLiteral("a")});
    ASSERT_TRUE(waitUntil([&] { return probe.anyKeyDown(); }));
    EXPECT_EQ(presses, 1);
    // Still down a moment later: holding is not a single press.
    spinFor(200);
    EXPECT_TRUE(probe.anyKeyDown());

    xdotool({QStringLiteral("keyup"), QStringLiteral("a")});
    EXPECT_TRUE(waitUntil([&] { return !probe.anyKeyDown(); }));
}

TEST_F(X11InputProbeTest, MouseButtonsAreNotKeys) {
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    xdotool({QStringLiteral("mousedown"), QStringLiteral("3")});
    spinFor(200);
    probe.reconcileKeys();
    EXPECT_FALSE(probe.anyKeyDown());
    EXPECT_EQ(presses, 0);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("3")});
}

TEST_F(X11InputProbeTest, ReconcilingDropsAKeyWhoseReleaseWasNeverSeen) {
    xdotool({QStringLiteral("keydown"), QStringLiteral("a")});
    ASSERT_TRUE(waitUntil([&] { return probe.anyKeyDown(); }));

    // No event loop runs between the release and the reconcile, so only the keymap can tell.
    xdotool({QStringLiteral("keyup"), QStringLiteral("a")});
    probe.reconcileKeys();
    EXPECT_FALSE(probe.anyKeyDown());
    // The stale events taken in meanwhile must not bring the key back.
    spinFor(200);
    EXPECT_FALSE(probe.anyKeyDown());
    EXPECT_EQ(presses, 1);
}

TEST(X11InputProbeWithoutDisplay, CursorReadsFailAndNoKeyIsEverDown) {
    const QByteArray saved = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":987");
    X11InputProbe probe;
    qputenv("DISPLAY", saved);
    EXPECT_FALSE(probe.isConnected());
    EXPECT_EQ(probe.cursorPosition(), std::nullopt);
    probe.reconcileKeys();
    EXPECT_FALSE(probe.anyKeyDown());
}

} // namespace
} // namespace tessaro::platform
