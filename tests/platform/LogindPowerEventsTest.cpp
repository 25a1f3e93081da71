#include "platform/desktop/LogindPowerEvents.h"

#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusMessage>

namespace tessaro::platform {
namespace {

using testing::spinFor;
using testing::waitUntil;

const QString kLogindName = QStringLiteral("org.freedesktop.login1");

QDBusMessage prepareForSleep(bool start) {
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PrepareForSleep"));
    signal << start;
    return signal;
}

// A second connection to the system bus that plays logind or an impostor.
QDBusConnection connectAs(const QString& connectionName) {
    return QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS"),
                                         connectionName);
}

class LogindPowerEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS"))
            << "needs a private bus";
        logind = connectAs(QStringLiteral("fake-logind"));
        ASSERT_TRUE(logind.isConnected());
        ASSERT_TRUE(logind.registerService(kLogindName));
        events = std::make_unique<LogindPowerEvents>();
        // Start-up makes the object before its first window and sets the handler after it.
        EXPECT_FALSE(events->isListening());
        events->setHandler([this](PowerEvent event) { received.push_back(event); });
        ASSERT_TRUE(events->isListening());
        waitUntilListening();
    }

    // The bus learns of our match rule, and we of logind's owner, a little after start-up:
    // send wake signals until one arrives, then forget them.
    void waitUntilListening() {
        for (int attempt = 0; attempt < 50 && received.empty(); ++attempt) {
            ASSERT_TRUE(logind.send(prepareForSleep(false)));
            waitUntil([&] { return !received.empty(); }, 100);
        }
        ASSERT_FALSE(received.empty()) << "no signal ever arrived";
        spinFor(100);
        received.clear();
    }
    void TearDown() override {
        events.reset();
        logind.unregisterService(kLogindName);
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
    }

    QDBusConnection logind{QString()};
    std::unique_ptr<LogindPowerEvents> events;
    std::vector<PowerEvent> received;
};

TEST_F(LogindPowerEventsTest, SleepAndWakeFromLogindArrive) {
    ASSERT_TRUE(logind.send(prepareForSleep(true)));
    ASSERT_TRUE(logind.send(prepareForSleep(false)));
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0], PowerEvent::Suspending);
    EXPECT_EQ(received[1], PowerEvent::Resumed);
}

TEST_F(LogindPowerEventsTest, TheSameSignalFromAnyoneElseIsIgnored) {
    QDBusConnection impostor = connectAs(QStringLiteral("impostor"));
    ASSERT_TRUE(impostor.isConnected());
    ASSERT_TRUE(impostor.send(prepareForSleep(true)));
    // logind's own signal afterwards proves delivery works and marks the end of the wait.
    ASSERT_TRUE(logind.send(prepareForSleep(false)));
    ASSERT_TRUE(waitUntil([&] { return !received.empty(); }));
    spinFor(100);
    EXPECT_EQ(received, std::vector<PowerEvent>{PowerEvent::Resumed});
    QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
}

TEST_F(LogindPowerEventsTest, ALaterHandlerTakesOverAndEachSignalArrivesOnce) {
    std::vector<PowerEvent> later;
    events->setHandler([&later](PowerEvent event) { later.push_back(event); });
    ASSERT_TRUE(logind.send(prepareForSleep(true)));
    ASSERT_TRUE(waitUntil([&] { return !later.empty(); }));
    spinFor(100);
    EXPECT_EQ(later, std::vector<PowerEvent>{PowerEvent::Suspending});
    EXPECT_TRUE(received.empty());
}

} // namespace
} // namespace tessaro::platform
