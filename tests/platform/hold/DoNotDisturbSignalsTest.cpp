// Do-Not-Disturb as each desktop's own service keeps it, on the test's private session bus: a
// stand-in for Plasma's notification server (its Inhibit, UnInhibit and Inhibited), the real
// xfconfd with xfconf-query, and the real gsettings over its keyfile back-end. Each is also
// stopped, to show that a service that hangs costs a reading no more than its bound.
#include "platform/desktop/DoNotDisturbSignals.h"

#include "platform/desktop/PlatformFactory.h"
#include "platform/hold/HoldTestSupport.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace tessaro::platform {
namespace {

using testing::waitUntil;

const std::vector<HoldReason> kOn = {HoldReason::doNotDisturb};
const std::vector<HoldReason> kOff = {};

bool onTheBus(const QString& name) {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(name);
}

// Reads a source that has stopped answering: the answer must come all the same, as "off", once
// its bound is up (readOnce waits well past it, no longer).
void expectOffWithinTheBound(HoldSignal& signal) {
    QElapsedTimer clock;
    clock.start();
    const std::optional<std::vector<HoldReason>> answer = readOnce(signal, 8000);
    ASSERT_TRUE(answer.has_value()) << "no answer from a source that hangs";
    EXPECT_EQ(*answer, kOff);
    // Not an error at once: the question was put and waited for.
    EXPECT_GE(clock.elapsed(), kHoldSignalBound.count() / 2) << "it did not wait for the service";
}

// Plasma's notification server, stood in for by the e2e tests' notification server, which like
// Plasma's holds notifications back while a program has asked it to.
class PlasmaNotificationInhibitionTest : public ::testing::Test {
protected:
    static constexpr auto kService = "org.freedesktop.Notifications";

    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            << "needs a private bus";
    }
    std::unique_ptr<TestProgram> startServer() {
        auto server = std::make_unique<TestProgram>(QStringLiteral(TESSARO_FAKE_NOTIFICATIONS),
                                                    QStringList{});
        EXPECT_TRUE(waitUntil([] { return onTheBus(QString::fromUtf8(kService)); }, 10000))
            << server->output().toStdString();
        return server;
    }
    static QDBusMessage callServer(const QString& method, const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromUtf8(kService), QStringLiteral("/org/freedesktop/Notifications"),
            QString::fromUtf8(kService), method);
        call.setArguments(arguments);
        return QDBusConnection::sessionBus().call(call);
    }
};

TEST_F(PlasmaNotificationInhibitionTest, FollowsWhatProgramsAskOfTheServer) {
    PlasmaNotificationInhibition signal;
    EXPECT_TRUE(signal.canRead());
    EXPECT_EQ(readOnce(signal), kOff) << "no server, yet Do Not Disturb";

    auto server = startServer();
    EXPECT_EQ(readOnce(signal), kOff);
    // A presentation program asks for quiet, as Plasma's own presentation mode does.
    const QDBusReply<uint> cookie =
        callServer(QStringLiteral("Inhibit"), {QStringLiteral("org.example.Slides"),
                                               QStringLiteral("presenting"), QVariantMap{}});
    ASSERT_TRUE(cookie.isValid()) << cookie.error().message().toStdString();
    EXPECT_EQ(readOnce(signal), kOn);
    callServer(QStringLiteral("UnInhibit"), {cookie.value()});
    EXPECT_EQ(readOnce(signal), kOff);
}

TEST_F(PlasmaNotificationInhibitionTest, AServerThatHangsCountsAsOff) {
    auto server = startServer();
    const QDBusReply<uint> cookie =
        callServer(QStringLiteral("Inhibit"), {QStringLiteral("org.example.Slides"),
                                               QStringLiteral("presenting"), QVariantMap{}});
    ASSERT_TRUE(cookie.isValid());
    PlasmaNotificationInhibition signal;
    ASSERT_EQ(readOnce(signal), kOn);
    server->pause();
    expectOffWithinTheBound(signal);
    server->resume();
    EXPECT_EQ(readOnce(signal), kOn) << "the server's answer after it came back";
}

// The real xfconfd on the test's bus, with a settings folder of its own.
class XfceDoNotDisturbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            << "needs a private bus";
        // Where Debian puts it for this machine's architecture.
        const QStringList found =
            QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*")}, QDir::Dirs);
        for (const QString& folder : found) {
            const QString candidate =
                QStringLiteral("/usr/lib/%1/xfce4/xfconf/xfconfd").arg(folder);
            if (QFile::exists(candidate))
                xfconfd_ = candidate;
        }
        ASSERT_FALSE(xfconfd_.isEmpty()) << "xfconfd is not installed (package xfconf)";
    }
    std::unique_ptr<TestProgram> startXfconfd() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings_.path());
        auto daemon = std::make_unique<TestProgram>(xfconfd_, QStringList{}, environment);
        EXPECT_TRUE(waitUntil([] { return onTheBus(QStringLiteral("org.xfce.Xfconf")); }, 10000))
            << daemon->output().toStdString();
        return daemon;
    }
    static void setSwitch(const char* value) {
        ASSERT_TRUE(
            runToEnd(QStringLiteral("xfconf-query"),
                     {QStringLiteral("-c"), QStringLiteral("xfce4-notifyd"), QStringLiteral("-p"),
                      QStringLiteral("/do-not-disturb"), QStringLiteral("-n"), QStringLiteral("-t"),
                      QStringLiteral("bool"), QStringLiteral("-s"), QString::fromUtf8(value)}))
            << "xfconf-query failed";
    }

    QString xfconfd_;
    QTemporaryDir settings_;
};

TEST_F(XfceDoNotDisturbTest, FollowsTheNotificationDaemonsSwitch) {
    XfceDoNotDisturb signal;
    EXPECT_TRUE(signal.canRead());
    EXPECT_EQ(readOnce(signal), kOff) << "no xfconfd, yet Do Not Disturb";

    auto daemon = startXfconfd();
    EXPECT_EQ(readOnce(signal), kOff) << "a switch never set";
    setSwitch("true");
    EXPECT_EQ(readOnce(signal), kOn);
    setSwitch("false");
    EXPECT_EQ(readOnce(signal), kOff);
}

TEST_F(XfceDoNotDisturbTest, AnXfconfdThatHangsCountsAsOff) {
    auto daemon = startXfconfd();
    setSwitch("true");
    XfceDoNotDisturb signal;
    ASSERT_EQ(readOnce(signal), kOn);
    daemon->pause();
    expectOffWithinTheBound(signal);
    daemon->resume();
    EXPECT_EQ(readOnce(signal), kOn);
}

TEST_F(XfceDoNotDisturbTest, TheProbeOfAnXfceSessionReadsIt) {
    auto daemon = startXfconfd();
    setSwitch("true");
    qputenv("XDG_CURRENT_DESKTOP", "XFCE");
    const std::unique_ptr<BreakHoldProbe> probe = createBreakHoldProbe();
    qputenv("XDG_CURRENT_DESKTOP", "sway");
    const std::unique_ptr<BreakHoldProbe> elsewhere = createBreakHoldProbe();
    qunsetenv("XDG_CURRENT_DESKTOP");

    EXPECT_TRUE(probe->canRead(HoldSource::doNotDisturb));
    EXPECT_FALSE(elsewhere->canRead(HoldSource::doNotDisturb));
    std::optional<HoldReading> reading;
    probe->read({HoldSource::doNotDisturb}, [&](HoldReading got) { reading = std::move(got); });
    ASSERT_TRUE(waitUntil([&] { return reading.has_value(); }, 6000));
    EXPECT_EQ(reading->active, kOn);
}

// The real gsettings over its keyfile back-end in a settings folder of the test's own, so that
// what the test sets is what the reading reads.
class GnomeShowBannersTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = {qgetenv("GSETTINGS_BACKEND"), qgetenv("XDG_CONFIG_HOME"),
                  qgetenv("XDG_DATA_DIRS")};
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings_.path()));
    }
    void TearDown() override {
        qputenv("GSETTINGS_BACKEND", saved_[0]);
        qputenv("XDG_CONFIG_HOME", saved_[1]);
        qputenv("XDG_DATA_DIRS", saved_[2]);
    }
    static void setBanners(const char* value) {
        ASSERT_TRUE(
            runToEnd(QStringLiteral("gsettings"),
                     {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.notifications"),
                      QStringLiteral("show-banners"), QString::fromUtf8(value)}))
            << "gsettings set failed";
    }

    QTemporaryDir settings_;
    std::vector<QByteArray> saved_;
};

TEST_F(GnomeShowBannersTest, BannersOffIsDoNotDisturb) {
    GnomeShowBanners signal;
    EXPECT_TRUE(signal.canRead());
    EXPECT_EQ(readOnce(signal), kOff) << "the default";
    setBanners("false");
    EXPECT_EQ(readOnce(signal), kOn);
    setBanners("true");
    EXPECT_EQ(readOnce(signal), kOff);
}

TEST_F(GnomeShowBannersTest, WithoutGnomesSchemasOrGsettingsThereIsNothingToRead) {
    setBanners("false");
    // A desktop without gsettings-desktop-schemas: gsettings fails, "No such schema".
    QTemporaryDir noSchemas;
    qputenv("XDG_DATA_DIRS", QFile::encodeName(noSchemas.path()));
    GnomeShowBanners signal;
    EXPECT_EQ(readOnce(signal), kOff);

    GnomeShowBanners missing(QStringLiteral("tessaro-no-such-gsettings"));
    EXPECT_FALSE(missing.canRead());
}

TEST_F(GnomeShowBannersTest, AGsettingsThatHangsIsStoppedAtTheBound) {
    QTemporaryDir folder;
    const QString hanging = folder.filePath(QStringLiteral("gsettings"));
    QFile script(hanging);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho false\nexec sleep 60\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    GnomeShowBanners signal(hanging);
    expectOffWithinTheBound(signal);
}

} // namespace
} // namespace tessaro::platform
