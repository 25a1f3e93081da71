#include "platform/desktop/FreedesktopNotifier.h"

#include "support/Wait.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace tessaro::platform {
namespace {

using namespace std::chrono_literals;
using testing::spinFor;
using testing::waitUntil;

// Passed to the notifier and expected back as the desktop-entry hint.
const QString kDesktopEntry = QStringLiteral("example.quelima.Tessaro");
const QString kWithActions = QStringLiteral("body,actions");
const QString kWithoutActions = QStringLiteral("body");
const QList<NotificationAction> kActions{
    {QStringLiteral("postpone"), QStringLiteral("Postpone 5 min")},
    {QStringLiteral("start"), QStringLiteral("Start now")},
};
// kActions as Notify's flat actions argument: each key followed by its label, in the same order.
const QStringList kActionsAsSent{QStringLiteral("postpone"), QStringLiteral("Postpone 5 min"),
                                 QStringLiteral("start"), QStringLiteral("Start now")};

// Each line is parsed on its own, so a line that is not a JSON object, such as the empty one after
// the last newline, is skipped; a missing file gives an empty list, so polling before the server
// has written is harmless.
QList<QJsonObject> readCalls(const QString& path) {
    QFile file(path);
    QList<QJsonObject> calls;
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonDocument call = QJsonDocument::fromJson(line);
        if (call.isObject())
            calls << call.object();
    }
    return calls;
}

// A value that is not an array gives an empty list.
QStringList strings(const QJsonValue& array) {
    QStringList list;
    for (const QJsonValue& value : array.toArray())
        list << value.toString();
    return list;
}

// A session bus of the test's own. It starts only the services the test gives it, never a
// notification server the machine may have installed.
class PrivateBus {
public:
    // `activation`: the command the bus runs when a call names the notification server.
    explicit PrivateBus(const QString& activation = {}) {
        // Socket, services folder, configuration and records all live in the temporary folder and
        // go away with the PrivateBus.
        const QString services = folder_.filePath(QStringLiteral("services"));
        const QString socket = folder_.filePath(QStringLiteral("bus"));
        address_ = QStringLiteral("unix:path=") + socket;
        QDir().mkpath(services);
        // Without an activation command no service file is written, so the bus has nothing to
        // start for the notification name.
        if (!activation.isEmpty()) {
            writeFile(QDir(services).filePath(QStringLiteral("notifications.service")),
                      QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n")
                          .arg(FreedesktopNotifier::kService, activation));
        }
        const QString config = folder_.filePath(QStringLiteral("config"));
        writeFile(config, QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>%1</listen>
  <auth>EXTERNAL</auth>
  <servicedir>%2</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                              .arg(address_, services));
        // What the bus starts inherits this, and so finds the bus.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        daemon_.setProcessEnvironment(environment);
        // --nofork keeps the daemon as this QProcess's own child, so terminate in the destructor
        // stops it.
        daemon_.setProgram(QStringLiteral("dbus-daemon"));
        daemon_.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                              QStringLiteral("--nopidfile")});
        daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon_.start();
        // Started only when the process runs and its socket file appears within a limit of 10000;
        // the socket's existence is taken as the sign that connections are accepted.
        started_ =
            daemon_.waitForStarted() && waitUntil([&] { return QFileInfo::exists(socket); }, 10000);
    }
    // Named connections are dropped before the daemon is stopped.
    ~PrivateBus() {
        for (const QString& name : std::as_const(connections_))
            QDBusConnection::disconnectFromBus(name);
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }

    bool isStarted() const { return started_; }
    const QString& address() const { return address_; }
    QString filePath(const QString& name) const { return folder_.filePath(name); }
    // Each call takes a new name from the static counter, because connectToBus with a name already
    // in use gives back the existing connection; a separate name gives a separate sender on the
    // bus.
    QDBusConnection connect() {
        static int count = 0;
        const QString name = QStringLiteral("private-bus-%1").arg(++count);
        connections_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    static void writeFile(const QString& path, const QString& text) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
        file.write(text.toUtf8());
    }

    QTemporaryDir folder_;
    QString address_;
    QProcess daemon_;
    QStringList connections_;
    bool started_ = false;
};

// The stand-in notification server, which writes down every call it gets, driven over `bus`.
class StandInServer {
public:
    StandInServer(PrivateBus& bus, QDBusConnection control, const QString& capabilities)
        : control_(std::move(control)) {
        static int count = 0;
        record_ = bus.filePath(QStringLiteral("calls-%1.jsonl").arg(++count));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        process_.setProcessEnvironment(environment);
        process_.setProgram(QStringLiteral(TESSARO_FAKE_NOTIFICATIONS));
        process_.setArguments(
            {QStringLiteral("--capabilities"), capabilities, QStringLiteral("--record"), record_});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        // Ready once the helper prints "ready" on its standard output within a limit of 10000; its
        // errors are forwarded, so only standard output is read here.
        ready_ =
            process_.waitForStarted() &&
            waitUntil([this] { return process_.readAllStandardOutput().contains("ready"); }, 10000);
    }
    ~StandInServer() { stop(); }

    bool isReady() const { return ready_; }
    // Does nothing when the process is not running, so a test may stop the server early to have it
    // leave and the destructor then adds nothing.
    void stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        process_.waitForFinished(5000);
    }

    // Rereads the whole record on each call, so the result includes everything written so far.
    QList<QJsonObject> calls(const QString& name) const {
        QList<QJsonObject> named;
        for (const QJsonObject& call : readCalls(record_)) {
            if (call.value(QStringLiteral("call")).toString() == name)
                named << call;
        }
        return named;
    }
    QList<QJsonObject> notifies() const { return calls(QStringLiteral("Notify")); }
    // Polls with waitUntil's default limit and reports whether at least `count` Notify calls were
    // recorded.
    bool receivedNotifies(qsizetype count) const {
        return waitUntil([&] { return notifies().size() >= count; });
    }

    // The stand-in's signals go out before its answer to the call that asked for them: on the
    // notifier's own connection they are queued by the time the answer is back.
    QDBusMessage control(const QString& method, const QVariantList& arguments = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            FreedesktopNotifier::kService, QStringLiteral("/Control"),
            QStringLiteral("example.quelima.NotificationsControl"), method);
        call.setArguments(arguments);
        return control_.call(call);
    }
    void invokeAction(uint id, const QString& action) {
        control(QStringLiteral("InvokeAction"), {id, action});
    }
    void signalAction(uint id, const QString& action) {
        control(QStringLiteral("SignalAction"), {id, action});
    }
    void close(uint id, uint reason) { control(QStringLiteral("Close"), {id, reason}); }
    void holdReplies(bool hold) { control(QStringLiteral("HoldReplies"), {hold}); }
    // ~0U stands for no valid answer and cannot be mistaken for the counts the tests expect.
    uint heldReplies() {
        const QDBusReply<uint> reply = control(QStringLiteral("HeldReplies"));
        return reply.isValid() ? reply.value() : ~0U;
    }

private:
    QDBusConnection control_;
    QProcess process_;
    QString record_;
    bool ready_ = false;
};

uint idOf(const QJsonObject& notify) {
    return static_cast<uint>(notify.value(QStringLiteral("id")).toInteger());
}
uint replacedIn(const QJsonObject& notify) {
    return static_cast<uint>(notify.value(QStringLiteral("replaces_id")).toInteger());
}

class FreedesktopNotifierTest : public ::testing::Test {
protected:
    // Each test starts with a bus but no server; tests that need the bus to start a server call
    // startBus again, which replaces bus and connection.
    void SetUp() override { startBus(); }

    void startBus(const QString& activation = {}) {
        bus = std::make_unique<PrivateBus>(activation);
        ASSERT_TRUE(bus->isStarted());
        connection = bus->connect();
        ASSERT_TRUE(connection.isConnected());
    }
    // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a function that
    // returns a value; callers go on with a server that may not be ready.
    std::unique_ptr<StandInServer> startServer(const QString& capabilities = kWithActions) {
        auto server = std::make_unique<StandInServer>(*bus, connection, capabilities);
        EXPECT_TRUE(server->isReady()) << "the stand-in notification server did not start";
        return server;
    }
    std::unique_ptr<FreedesktopNotifier>
    makeNotifier(FreedesktopNotifier::Bounds bounds = FreedesktopNotifier::Bounds{}) {
        return std::make_unique<FreedesktopNotifier>(connection, kDesktopEntry, bounds);
    }
    // Returns what notify returns; every action the notifier reports for this notification is
    // appended to `chosen`.
    bool warn(DesktopNotifier& notifier, const QString& title = QStringLiteral("Break in 1 minute"),
              std::chrono::milliseconds expireAfter = 60s) {
        return notifier.notify(title, QStringLiteral("Time to stretch your legs"),
                               QStringLiteral("example.quelima.Tessaro"), kActions, expireAfter,
                               [this](const QString& action) { chosen << action; });
    }

    std::unique_ptr<PrivateBus> bus;
    // Built with an empty name and not connected until startBus replaces it.
    QDBusConnection connection{QString()};
    QStringList chosen;
};

TEST_F(FreedesktopNotifierTest, TheNotificationReachesTheServerWithItsTextsIconAndHints) {
    auto server = startServer();
    auto notifier = makeNotifier();
    ASSERT_TRUE(warn(*notifier));
    ASSERT_TRUE(server->receivedNotifies(1));
    const QJsonObject notify = server->notifies().constFirst();
    EXPECT_EQ(notify.value(QStringLiteral("app_name")).toString(), QStringLiteral("Tessaro"));
    EXPECT_EQ(replacedIn(notify), 0U);
    EXPECT_EQ(notify.value(QStringLiteral("app_icon")).toString(),
              QStringLiteral("example.quelima.Tessaro"));
    EXPECT_EQ(notify.value(QStringLiteral("summary")).toString(),
              QStringLiteral("Break in 1 minute"));
    EXPECT_EQ(notify.value(QStringLiteral("body")).toString(),
              QStringLiteral("Time to stretch your legs"));
    // The 60 s default is sent in milliseconds.
    EXPECT_EQ(notify.value(QStringLiteral("expire_timeout")).toInt(), 60000);
    // Each hint with its D-Bus type: servers read the urgency as a byte and nothing else.
    const QJsonObject hints = notify.value(QStringLiteral("hints")).toObject();
    EXPECT_EQ(hints.value(QStringLiteral("urgency")), QJsonArray({QStringLiteral("y"), 1}));
    EXPECT_EQ(hints.value(QStringLiteral("desktop-entry")),
              QJsonArray({QStringLiteral("s"), kDesktopEntry}));
    EXPECT_EQ(hints.value(QStringLiteral("transient")), QJsonArray({QStringLiteral("b"), true}));
    EXPECT_EQ(hints.size(), 3);

    // No time of our own: the server's.
    ASSERT_TRUE(warn(*notifier, QStringLiteral("Break in 30 seconds"), 0ms));
    ASSERT_TRUE(server->receivedNotifies(2));
    // A zero expiry is sent as -1, which leaves the time to the server.
    EXPECT_EQ(server->notifies().at(1).value(QStringLiteral("expire_timeout")).toInt(), -1);
}

TEST_F(FreedesktopNotifierTest, ActionsAreSentOnlyToAServerThatShowsThemAndItIsAskedOnce) {
    struct Case {
        const char* what;
        QString capabilities;
        // Whether the caller asks before the first notification, which then waits for nothing.
        bool askedFirst;
        bool offers;
        QStringList sent;
    };
    const Case cases[] = {
        {"a server with actions, asked first", kWithActions, true, true, kActionsAsSent},
        {"a server with actions, notified first", kWithActions, false, true, kActionsAsSent},
        {"a server without, asked first", kWithoutActions, true, false, {}},
        {"a server without, notified first", kWithoutActions, false, false, {}},
        {"a server with no capabilities at all", QString(), false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto server = startServer(c.capabilities);
        auto notifier = makeNotifier();
        // Gives a capability query sent at construction time the chance to be recorded before the
        // check below.
        spinFor(50);
        EXPECT_TRUE(server->calls(QStringLiteral("GetCapabilities")).isEmpty())
            << "asked before anything was wanted";
        // Only in these cases is offersActions called before any notification, so the capabilities
        // are asked for by that call rather than by notify.
        if (c.askedFirst) {
            EXPECT_EQ(notifier->offersActions(), c.offers);
        }
        ASSERT_TRUE(warn(*notifier));
        ASSERT_TRUE(server->receivedNotifies(1));
        ASSERT_TRUE(warn(*notifier));
        ASSERT_TRUE(server->receivedNotifies(2));
        EXPECT_EQ(notifier->offersActions(), c.offers);
        for (const QJsonObject& notify : server->notifies())
            EXPECT_EQ(strings(notify.value(QStringLiteral("actions"))), c.sent);
        // One GetCapabilities for the whole case, however often offersActions and notify were
        // called, so the answer is kept.
        EXPECT_EQ(server->calls(QStringLiteral("GetCapabilities")).size(), 1);
        server->stop();
    }
}

TEST_F(FreedesktopNotifierTest, ANotificationReplacesTheOneBeforeUntilTheServerClosesIt) {
    auto server = startServer();
    auto notifier = makeNotifier();
    // With the capabilities known, three in a row: the first goes out at once, the second waits
    // for the server to name the first and is overtaken by the third, which replaces the first.
    ASSERT_TRUE(notifier->offersActions());
    ASSERT_TRUE(warn(*notifier, QStringLiteral("first")));
    ASSERT_TRUE(warn(*notifier, QStringLiteral("second")));
    ASSERT_TRUE(warn(*notifier, QStringLiteral("third")));
    // Two Notify calls arrive for three warns; the spin below gives a third the time to show up,
    // and the count of exactly 2 shows "second" was never sent.
    ASSERT_TRUE(server->receivedNotifies(2));
    spinFor(200);
    QList<QJsonObject> notifies = server->notifies();
    ASSERT_EQ(notifies.size(), 2);
    EXPECT_EQ(notifies[1].value(QStringLiteral("summary")).toString(), QStringLiteral("third"));
    // "third" names the first's id as the one to replace, and the server keeps that id for it.
    EXPECT_EQ(replacedIn(notifies[1]), idOf(notifies[0]));
    EXPECT_EQ(idOf(notifies[1]), idOf(notifies[0]));

    // Expired on the server: the next one is a new notification, not a replacement of a gone one.
    server->close(idOf(notifies[1]), 1);
    // The pause lets the server's closing signal reach the notifier before the next notification,
    // so it knows there is nothing left to replace.
    spinFor(50);
    ASSERT_TRUE(warn(*notifier, QStringLiteral("fourth")));
    ASSERT_TRUE(server->receivedNotifies(3));
    notifies = server->notifies();
    EXPECT_EQ(replacedIn(notifies[2]), 0U);
    EXPECT_NE(idOf(notifies[2]), idOf(notifies[1]));
}

TEST_F(FreedesktopNotifierTest, OnlyTheActionChosenOnOurNotificationReachesTheCaller) {
    auto server = startServer();
    auto notifier = makeNotifier();
    ASSERT_TRUE(warn(*notifier));
    ASSERT_TRUE(server->receivedNotifies(1));
    const uint ours = idOf(server->notifies().constFirst());

    // Another program's notification, from a connection of its own.
    QDBusConnection otherProgram = bus->connect();
    // Notify's eight arguments from another connection: app name, 0 to replace nothing, icon,
    // summary, body, actions, hints and -1 for the server's default time.
    QDBusMessage otherNotify =
        QDBusMessage::createMethodCall(FreedesktopNotifier::kService, FreedesktopNotifier::kPath,
                                       FreedesktopNotifier::kInterface, QStringLiteral("Notify"));
    otherNotify << QStringLiteral("Other") << 0U << QString() << QStringLiteral("Mail") << QString()
                << QStringList{QStringLiteral("start"), QStringLiteral("Open")} << QVariantMap()
                << -1;
    const QDBusReply<uint> theirs = otherProgram.call(otherNotify);
    ASSERT_TRUE(theirs.isValid());
    // Different ids, so the action on their notification can only be told from ours by its id.
    ASSERT_NE(theirs.value(), ours);
    server->invokeAction(theirs.value(), QStringLiteral("start"));

    // A program that is not the server claims our notification's action.
    QDBusMessage forged =
        QDBusMessage::createSignal(FreedesktopNotifier::kPath, FreedesktopNotifier::kInterface,
                                   QStringLiteral("ActionInvoked"));
    // Same path, interface and member as the server's own signal, but sent from the other
    // program's connection, so its sender is not the server.
    forged << ours << QStringLiteral("start");
    ASSERT_TRUE(otherProgram.send(forged));
    spinFor(200);
    // Neither the action on the other program's notification nor the forged signal reached the
    // caller.
    EXPECT_TRUE(chosen.isEmpty()) << qPrintable(chosen.join(u','));

    // The notification is gone once an action is chosen, also on a server that keeps it: a
    // second action for its id is nobody's.
    server->signalAction(ours, QStringLiteral("postpone"));
    // The first action on our notification reaches the caller.
    ASSERT_TRUE(waitUntil([&] { return !chosen.isEmpty(); }));
    server->signalAction(ours, QStringLiteral("start"));
    spinFor(200);
    // The second action, on an id that is now gone, was dropped.
    EXPECT_EQ(chosen, QStringList{QStringLiteral("postpone")});
}

TEST_F(FreedesktopNotifierTest, AWithdrawnNotificationIsClosedAndItsActionsAreNoLongerReported) {
    auto server = startServer();
    auto notifier = makeNotifier();
    ASSERT_TRUE(warn(*notifier));
    ASSERT_TRUE(server->receivedNotifies(1));
    const uint shown = idOf(server->notifies().constFirst());
    spinFor(50);

    // Closing is asked for by id, the one the server gave the shown notification.
    notifier->withdraw();
    ASSERT_TRUE(
        waitUntil([&] { return !server->calls(QStringLiteral("CloseNotification")).isEmpty(); }));
    EXPECT_EQ(idOf(server->calls(QStringLiteral("CloseNotification")).constFirst()), shown);
    // The user was quicker than the close.
    server->invokeAction(shown, QStringLiteral("start"));
    // Nothing is shown any more: nothing to close, and the next one is a new notification.
    notifier->withdraw();
    ASSERT_TRUE(warn(*notifier));
    ASSERT_TRUE(server->receivedNotifies(2));
    spinFor(200);
    EXPECT_TRUE(chosen.isEmpty()) << qPrintable(chosen.join(u','));
    // One close in all: the second withdraw, with nothing shown, sent none.
    EXPECT_EQ(server->calls(QStringLiteral("CloseNotification")).size(), 1);
    // The notification after a withdraw replaces nothing.
    EXPECT_EQ(replacedIn(server->notifies().at(1)), 0U);
}

TEST_F(FreedesktopNotifierTest, WithoutAServerNothingIsSentAndAServerThatComesLaterIsUsed) {
    auto notifier = makeNotifier();
    QElapsedTimer clock;
    clock.start();
    const bool shown = warn(*notifier);
    // Measured in microseconds and only reported, printed and stored as a test property; no bound
    // is asserted.
    const qint64 took = clock.nsecsElapsed() / 1000;
    // With no server on the bus and none it can start, notify says the notification was not shown
    // and no actions are offered.
    EXPECT_FALSE(shown);
    EXPECT_FALSE(notifier->offersActions());
    std::printf("notify() with no server on the bus answered in %lld us\n",
                static_cast<long long>(took));
    RecordProperty("notify_without_server_us", std::to_string(took));

    auto server = startServer();
    // Polled, since notify keeps returning false until the notifier has seen the server take the
    // name.
    EXPECT_TRUE(waitUntil([&] { return warn(*notifier); }));
    ASSERT_TRUE(server->receivedNotifies(1));
    EXPECT_EQ(strings(server->notifies().constFirst().value(QStringLiteral("actions"))),
              kActionsAsSent);
}

TEST_F(FreedesktopNotifierTest, AServerThatTakesOverIsAskedAfreshAndReplacesNothing) {
    auto first = startServer(kWithActions);
    auto notifier = makeNotifier();
    ASSERT_TRUE(warn(*notifier));
    ASSERT_TRUE(first->receivedNotifies(1));
    ASSERT_TRUE(notifier->offersActions());

    first->stop();
    // Polled until notify fails, which shows the notifier saw the first server leave.
    EXPECT_TRUE(waitUntil([&] { return !warn(*notifier); })) << "the server's leaving went unseen";
    auto second = startServer(kWithoutActions);
    ASSERT_TRUE(waitUntil([&] { return warn(*notifier); }));
    ASSERT_TRUE(second->receivedNotifies(1));
    const QJsonObject notify = second->notifies().constFirst();
    // The second server gets no replacement id from the first server's notification, no actions
    // because it lacks the capability, and a GetCapabilities of its own.
    EXPECT_EQ(replacedIn(notify), 0U);
    EXPECT_TRUE(strings(notify.value(QStringLiteral("actions"))).isEmpty());
    EXPECT_EQ(second->calls(QStringLiteral("GetCapabilities")).size(), 1);
    EXPECT_FALSE(notifier->offersActions());
}

TEST_F(FreedesktopNotifierTest, AServerTheBusStartsOnDemandIsUsed) {
    QTemporaryDir scratch;
    const QString calls = scratch.filePath(QStringLiteral("calls.jsonl"));
    // The activation command runs the same helper with a record in the scratch folder, since no
    // StandInServer is made here.
    startBus(QStringLiteral(TESSARO_FAKE_NOTIFICATIONS) +
             QStringLiteral(" --capabilities body,actions --record ") + calls);
    auto notifier = makeNotifier();
    // No server runs yet, but since the bus can start one, notify counts it as there.
    ASSERT_TRUE(warn(*notifier)) << "a server the bus can start counted as none";
    // Waits up to 10000 for the started server's last recorded call to be a Notify.
    ASSERT_TRUE(waitUntil(
        [&] {
            return !readCalls(calls).isEmpty() &&
                   readCalls(calls).constLast().value(QStringLiteral("call")) ==
                       QStringLiteral("Notify");
        },
        10000))
        << "the started server got no notification";
    EXPECT_EQ(strings(readCalls(calls).constLast().value(QStringLiteral("actions"))),
              kActionsAsSent);
}

TEST_F(FreedesktopNotifierTest, AServerTheBusFailsToStartIsNotTriedAgain) {
    QTemporaryDir scratch;
    const QString attempts = scratch.filePath(QStringLiteral("attempts"));
    // The command appends one line to `attempts` each time the bus runs it and then fails, so the
    // file counts start attempts.
    startBus(QStringLiteral("/bin/sh -c \"echo started >>'%1'; exit 1\"").arg(attempts));
    auto notifier = makeNotifier();
    // The bus says it can start one: worth a try.
    EXPECT_TRUE(warn(*notifier));
    // Once the start has failed, notify returns false within a limit of 10000.
    ASSERT_TRUE(waitUntil([&] { return !warn(*notifier); }, 10000))
        << "a server that never started still counted as there";
    for (int attempt = 0; attempt < 3; ++attempt) {
        spinFor(100);
        EXPECT_FALSE(warn(*notifier));
    }
    EXPECT_FALSE(notifier->offersActions());
    QFile started(attempts);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    // A single line: the later warns did not make the bus try the start again.
    EXPECT_EQ(started.readAll(), QByteArray("started\n"));
}

TEST_F(FreedesktopNotifierTest, AServerThatHoldsItsAnswersNeverHoldsUpTheCaller) {
    auto server = startServer();
    auto notifier = makeNotifier();
    server->holdReplies(true);

    // notify() is back while the server sits on the question it was asked.
    bool timerRan = false;
    // A zero-delay timer fires only when events are processed, so seeing it fire while the server
    // holds its answer shows the event loop was not blocked.
    QTimer::singleShot(0, [&] { timerRan = true; });
    ASSERT_TRUE(warn(*notifier, QStringLiteral("first")));
    // Exactly one question is held by the server, as the check below confirms again after the loop
    // has run.
    ASSERT_TRUE(waitUntil([&] { return server->heldReplies() == 1; }))
        << "the server was never asked";
    EXPECT_TRUE(waitUntil([&] { return timerRan; })) << "the event loop stood still";
    EXPECT_EQ(server->heldReplies(), 1U);
    // No Notify yet, because the notifier waits for the held answer before sending.
    EXPECT_TRUE(server->notifies().isEmpty()) << "sent before the server said what it shows";
    // Asked again meanwhile: the latest is what goes out once the server answers.
    ASSERT_TRUE(warn(*notifier, QStringLiteral("second")));
    server->holdReplies(false);
    ASSERT_TRUE(server->receivedNotifies(1));
    spinFor(200);
    // After the answer, one Notify in all, and it carries "second": "first" was dropped, not sent
    // as well.
    ASSERT_EQ(server->notifies().size(), 1);
    const QJsonObject shown = server->notifies().constFirst();
    EXPECT_EQ(shown.value(QStringLiteral("summary")).toString(), QStringLiteral("second"));
    EXPECT_EQ(strings(shown.value(QStringLiteral("actions"))), kActionsAsSent);

    // Withdrawn while the answer that names the replacement is out: closed once it is named.
    server->holdReplies(true);
    ASSERT_TRUE(warn(*notifier, QStringLiteral("third")));
    // The Notify for "third" is recorded while its answer, which carries the id, is held.
    ASSERT_TRUE(server->receivedNotifies(2));
    notifier->withdraw();
    EXPECT_EQ(server->heldReplies(), 1U);
    // No close yet: the notifier does not have the id until the held answer arrives.
    EXPECT_TRUE(server->calls(QStringLiteral("CloseNotification")).isEmpty());
    server->holdReplies(false);
    ASSERT_TRUE(
        waitUntil([&] { return !server->calls(QStringLiteral("CloseNotification")).isEmpty(); }));
    // The close names the id that "second" was shown under, which "third" took over by replacing
    // it.
    EXPECT_EQ(idOf(server->calls(QStringLiteral("CloseNotification")).constFirst()), idOf(shown));
}

TEST_F(FreedesktopNotifierTest, AServerThatStopsAnsweringIsLeftAloneUntilItAnswersAgain) {
    auto server = startServer();
    FreedesktopNotifier::Bounds bounds;
    // A 300 ms bound on answers, so an unanswered call makes the server count as gone within the
    // waits below.
    bounds.reply = 300ms;
    auto notifier = makeNotifier(bounds);
    server->holdReplies(true);
    ASSERT_TRUE(warn(*notifier, QStringLiteral("unanswered")));
    // Polled until notify fails, which shows the silent server now counts as gone.
    EXPECT_TRUE(
        waitUntil([&] { return !warn(*notifier, QStringLiteral("told to the tray")); }, 5000))
        << "a silent server still counted as there";
    // No Notify was recorded while replies were held.
    EXPECT_TRUE(server->notifies().isEmpty());

    server->holdReplies(false);
    // Polled until notify succeeds again once the server answers; the last Notify recorded must be
    // the one that succeeded.
    ASSERT_TRUE(waitUntil([&] { return warn(*notifier, QStringLiteral("answered")); }, 5000))
        << "the server that answers again was not used again";
    ASSERT_TRUE(server->receivedNotifies(1));
    EXPECT_EQ(server->notifies().constLast().value(QStringLiteral("summary")).toString(),
              QStringLiteral("answered"));
}

} // namespace
} // namespace tessaro::platform
