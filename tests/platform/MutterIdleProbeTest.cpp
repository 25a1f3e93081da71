#include "platform/desktop/MutterIdleProbe.h"

#include "support/Wait.h"

#include <gtest/gtest.h>
#include <memory>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QProcess>
#include <QTemporaryDir>

namespace tessaro::platform {
namespace {

using testing::spinFor;
using testing::waitUntil;

// The stand-in monitor in a process of its own, so that the test can take it off the bus the
// way a gnome-shell restart does.
class StandInMonitor {
public:
    StandInMonitor() {
        process_.setProgram(QStringLiteral(TESSARO_FAKE_IDLE_MONITOR));
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        ready_ =
            process_.waitForStarted() &&
            waitUntil([this] { return process_.readAllStandardOutput().contains("ready"); }, 10000);
    }
    ~StandInMonitor() { stop(); }

    bool isReady() const { return ready_; }
    void stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        process_.waitForFinished(5000);
    }

    QDBusMessage control(const QString& method, const QVariantList& arguments = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            MutterIdleProbe::kService, QStringLiteral("/Control"),
            QStringLiteral("example.quelima.IdleMonitorControl"), method);
        call.setArguments(arguments);
        return QDBusConnection::sessionBus().call(call);
    }
    void input() { control(QStringLiteral("Input")); }
    void setBusy(bool busy) { control(QStringLiteral("SetBusy"), {busy}); }
    uint calls() {
        const QDBusReply<uint> reply = control(QStringLiteral("Calls"));
        return reply.isValid() ? reply.value() : ~0U;
    }

private:
    QProcess process_;
    bool ready_ = false;
};

class MutterIdleProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            << "needs a private bus";
    }

    std::unique_ptr<StandInMonitor> startMonitor() {
        auto monitor = std::make_unique<StandInMonitor>();
        EXPECT_TRUE(monitor->isReady()) << "the stand-in monitor did not start";
        return monitor;
    }
    std::unique_ptr<MutterIdleProbe> watchingProbe() {
        auto probe = std::make_unique<MutterIdleProbe>(QDBusConnection::sessionBus());
        EXPECT_TRUE(waitUntil([&] { return probe->isWatching(); }))
            << "the probe never put its watch in place";
        return probe;
    }
    // Waits until the monitor has seen a second of stillness and the probe has heard of it.
    static bool becomesIdle(MutterIdleProbe& probe) {
        return waitUntil([&] { return !probe.takeActivity(); }, 5000);
    }
};

TEST_F(MutterIdleProbeTest, InputCountsUntilASecondOfStillnessAndIsKeptUntilAsked) {
    auto monitor = startMonitor();
    auto probe = watchingProbe();
    ASSERT_TRUE(becomesIdle(*probe));
    spinFor(300);
    EXPECT_FALSE(probe->takeActivity()) << "a still desktop reported activity";

    // One key press, then stillness again before the next question: the question after it
    // still hears of the press, the one after that does not.
    monitor->input();
    spinFor(1800);
    EXPECT_TRUE(probe->takeActivity()) << "an input between two questions was lost";
    EXPECT_FALSE(probe->takeActivity());

    // Input again while the desktop is still: noticed without waiting for a tick.
    monitor->input();
    EXPECT_TRUE(waitUntil([&] { return probe->takeActivity(); }));
}

TEST_F(MutterIdleProbeTest, ContinuousInputIsActivityAtEveryQuestion) {
    auto monitor = startMonitor();
    auto probe = watchingProbe();
    ASSERT_TRUE(becomesIdle(*probe));
    monitor->setBusy(true);
    ASSERT_TRUE(waitUntil([&] { return probe->takeActivity(); }));
    for (int second = 0; second < 3; ++second) {
        spinFor(1000);
        EXPECT_TRUE(probe->takeActivity()) << "typing went unseen after " << second + 1 << " s";
    }
    monitor->setBusy(false);
    EXPECT_TRUE(becomesIdle(*probe)) << "the end of the typing was never seen";
}

TEST_F(MutterIdleProbeTest, AStillDesktopCostsNoCallsToTheMonitor) {
    auto monitor = startMonitor();
    auto probe = watchingProbe();
    ASSERT_TRUE(becomesIdle(*probe));
    spinFor(300);
    const uint callsWhenIdle = monitor->calls();
    for (int second = 0; second < 4; ++second) {
        spinFor(1000);
        EXPECT_FALSE(probe->takeActivity());
    }
    EXPECT_EQ(monitor->calls(), callsWhenIdle) << "the probe kept asking the monitor";
}

TEST_F(MutterIdleProbeTest, WhileTheMonitorIsGoneTheUserCountsAsWorkingAndItsReturnIsFollowed) {
    auto monitor = startMonitor();
    auto probe = watchingProbe();
    ASSERT_TRUE(becomesIdle(*probe));

    monitor->stop();
    ASSERT_TRUE(waitUntil([&] { return !probe->isWatching(); }))
        << "the monitor's leaving went unnoticed";
    for (int question = 0; question < 3; ++question) {
        EXPECT_TRUE(probe->takeActivity()) << "no monitor, yet the user counted as idle";
        spinFor(500);
    }

    // gnome-shell back: the watches are added anew and idleness and input are seen again.
    monitor = startMonitor();
    EXPECT_TRUE(waitUntil([&] { return probe->isWatching(); }, 5000))
        << "the watches were not added again";
    EXPECT_TRUE(becomesIdle(*probe));
    monitor->input();
    EXPECT_TRUE(waitUntil([&] { return probe->takeActivity(); }));
}

TEST_F(MutterIdleProbeTest, AMonitorThatComesAfterTheProbeIsFollowed) {
    MutterIdleProbe probe(QDBusConnection::sessionBus());
    spinFor(300);
    EXPECT_FALSE(probe.isWatching());
    EXPECT_TRUE(probe.takeActivity()) << "no monitor, yet the user counted as idle";

    auto monitor = startMonitor();
    ASSERT_TRUE(waitUntil([&] { return probe.isWatching(); }, 5000));
    EXPECT_TRUE(becomesIdle(probe));
    monitor->input();
    EXPECT_TRUE(waitUntil([&] { return probe.takeActivity(); }));
}

TEST_F(MutterIdleProbeTest, TheFactoryOffersTheProbeOnlyWhenTheMonitorIsOnTheBus) {
    EXPECT_EQ(createMutterIdleProbe(), nullptr);
    auto monitor = startMonitor();
    auto probe = createMutterIdleProbe();
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->cursorPosition().has_value());
    EXPECT_TRUE(probe->followsActivity());
}

// gnome-session's side of its idle inhibitors, as mutter reads it: the InhibitedActions
// property, whose bit 8 is "idle", which gnome-session-inhibit, the portal's Inhibit and a
// browser playing a video set.
class StandInSessionManager final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
    Q_PROPERTY(uint InhibitedActions READ inhibitedActions)
public:
    static constexpr uint kIdle = 8;

    StandInSessionManager() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        registered_ = bus.registerObject(kPath, this, QDBusConnection::ExportAllProperties) &&
                      bus.registerService(kService);
    }
    ~StandInSessionManager() override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(kService);
        bus.unregisterObject(kPath);
    }
    bool isRegistered() const { return registered_; }
    uint inhibitedActions() const { return actions_; }
    void setInhibitedActions(uint actions) {
        actions_ = actions;
        QDBusMessage changed =
            QDBusMessage::createSignal(kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("PropertiesChanged"));
        changed << kService << QVariantMap{{QStringLiteral("InhibitedActions"), actions}}
                << QStringList{};
        QDBusConnection::sessionBus().send(changed);
    }

private:
    static inline const QString kService = QStringLiteral("org.gnome.SessionManager");
    static inline const QString kPath = QStringLiteral("/org/gnome/SessionManager");
    uint actions_ = 0;
    bool registered_ = false;
};

// The real GNOME compositor, headless, with input made through its remote-desktop interface,
// which goes the way of a real keyboard and mouse.
class RealMutter {
public:
    RealMutter() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral("mutter"),
                       {QStringLiteral("--headless"), QStringLiteral("--wayland"),
                        QStringLiteral("--no-x11"), QStringLiteral("--virtual-monitor"),
                        QStringLiteral("1280x720"),
                        QStringLiteral("--wayland-display=tessaro-mutter-test")});
        started_ = process_.waitForStarted() &&
                   waitUntil(
                       [] {
                           return QDBusConnection::sessionBus().interface()->isServiceRegistered(
                               kRemoteDesktop);
                       },
                       30000);
    }
    ~RealMutter() {
        process_.terminate();
        if (!process_.waitForFinished(10000))
            process_.kill();
    }
    bool isStarted() const { return started_; }
    QString output() { return QString::fromLocal8Bit(process_.readAll()); }

    // A remote-desktop session lives as long as the connection that made it.
    bool startInputSession() {
        const QDBusReply<QDBusObjectPath> session =
            QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                kRemoteDesktop, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), kRemoteDesktop,
                QStringLiteral("CreateSession")));
        if (!session.isValid())
            return false;
        session_ = session.value().path();
        return sessionCall(QStringLiteral("Start"), {}).type() == QDBusMessage::ReplyMessage;
    }
    void key(bool down) {
        sessionCall(QStringLiteral("NotifyKeyboardKeysym"), {QVariant::fromValue(uint{'a'}), down});
    }
    void moveMouse() { sessionCall(QStringLiteral("NotifyPointerMotionRelative"), {5.0, 5.0}); }

private:
    static inline const QString kRemoteDesktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");

    QDBusMessage sessionCall(const QString& method, const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kRemoteDesktop, session_, kRemoteDesktop + QStringLiteral(".Session"), method);
        call.setArguments(arguments);
        return QDBusConnection::sessionBus().call(call);
    }

    QTemporaryDir runtime_;
    QProcess process_;
    QString session_;
    bool started_ = false;
};

TEST_F(MutterIdleProbeTest, FollowsTheRealCompositorsIdleMonitor) {
    RealMutter mutter;
    ASSERT_TRUE(mutter.isStarted()) << "mutter did not start: " << qPrintable(mutter.output());
    ASSERT_TRUE(mutter.startInputSession()) << "no remote-desktop session for input";
    auto probe = watchingProbe();
    ASSERT_TRUE(becomesIdle(*probe));

    mutter.moveMouse();
    EXPECT_TRUE(waitUntil([&] { return probe->takeActivity(); })) << "a mouse move was not seen";
    EXPECT_TRUE(becomesIdle(*probe));

    // A key pressed and let go between two questions counts at the next one.
    mutter.key(true);
    mutter.key(false);
    spinFor(1800);
    EXPECT_TRUE(probe->takeActivity()) << "a key press was not seen";
    EXPECT_FALSE(probe->takeActivity());

    // The compositor makes no repeats of a held key (clients repeat for themselves), so its
    // idle time runs from the press: a held key is activity for its first second only.
    mutter.key(true);
    EXPECT_TRUE(waitUntil([&] { return probe->takeActivity(); }));
    EXPECT_TRUE(becomesIdle(*probe)) << "the held key kept the user active after all";
    mutter.key(false);
}

// An idle inhibitor holds the real compositor's idle watch back: the user counts as working
// however long they sit still, and the probe hears no word of it. Only the cross-check with
// XWayland, where there is one, tells their stillness then.
TEST_F(MutterIdleProbeTest, AnIdleInhibitorKeepsTheRealCompositorFromCallingTheUserIdle) {
    // mutter reads the session manager's inhibitors from its start.
    StandInSessionManager session;
    ASSERT_TRUE(session.isRegistered());
    RealMutter mutter;
    ASSERT_TRUE(mutter.isStarted()) << "mutter did not start: " << qPrintable(mutter.output());
    ASSERT_TRUE(mutter.startInputSession()) << "no remote-desktop session for input";
    auto probe = watchingProbe();
    ASSERT_TRUE(becomesIdle(*probe));

    session.setInhibitedActions(StandInSessionManager::kIdle);
    // The watch for the user's return still fires.
    mutter.moveMouse();
    EXPECT_TRUE(waitUntil([&] { return probe->takeActivity(); })) << "a mouse move was not seen";
    spinFor(3000);
    const CompositorIdleAnswer stillHands = probe->takeAnswer();
    EXPECT_TRUE(stillHands.activity) << "the idle watch fired under the inhibitor";
    EXPECT_FALSE(stillHands.spoke);

    session.setInhibitedActions(0);
    EXPECT_TRUE(becomesIdle(*probe)) << "the idle watch did not come back with the inhibitor gone";
}

} // namespace
} // namespace tessaro::platform

#include "MutterIdleProbeTest.moc"
