#include "platform/desktop/FreedesktopNotifier.h"

#include <algorithm>
#include <climits>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDebug>
#include <utility>

namespace tessaro::platform {

const QString FreedesktopNotifier::kService = QStringLiteral("org.freedesktop.Notifications");
const QString FreedesktopNotifier::kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString FreedesktopNotifier::kInterface = QStringLiteral("org.freedesktop.Notifications");

namespace {

const QString kApplicationName = QStringLiteral("Tessaro");
const QString kActionsCapability = QStringLiteral("actions");
// Normal, neither low nor critical: a warning that a break is near is no emergency, and a
// critical notification would stay until dismissed on many desktops.
constexpr uchar kNormalUrgency = 1;

QDBusMessage serverCall(const QString& method) {
    return QDBusMessage::createMethodCall(FreedesktopNotifier::kService, FreedesktopNotifier::kPath,
                                          FreedesktopNotifier::kInterface, method);
}

int milliseconds(std::chrono::milliseconds duration) {
    return static_cast<int>(
        std::clamp<std::chrono::milliseconds::rep>(duration.count(), 0, INT_MAX));
}

// The protocol's "as the server sees fit".
constexpr int kServerDefaultTimeout = -1;

} // namespace

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus, QString desktopEntry, Bounds bounds)
    : bus_(std::move(bus)), desktopEntry_(std::move(desktopEntry)), bounds_(bounds) {}

FreedesktopNotifier::~FreedesktopNotifier() {
    // A warning of a break that no program will start any more should not stay on the screen.
    if (shownId_ == 0)
        return;
    QDBusMessage close = serverCall(QStringLiteral("CloseNotification"));
    close.setAutoStartService(false);
    close << shownId_;
    bus_.send(close);
}

bool FreedesktopNotifier::notify(const QString& title, const QString& body, const QString& iconName,
                                 const QList<NotificationAction>& actions,
                                 std::chrono::milliseconds expireAfter,
                                 std::function<void(const QString&)> onAction) {
    if (!serverReachable())
        return false;
    next_ = Request{title, body, iconName, actions, expireAfter};
    onAction_ = std::move(onAction);
    closeWanted_ = false;
    sendNext();
    return true;
}

void FreedesktopNotifier::withdraw() {
    next_.reset();
    onAction_ = nullptr;
    closeWanted_ = true;
    sendNext();
}

bool FreedesktopNotifier::offersActions() {
    if (!capabilities_) {
        if (!serverReachable())
            return false;
        // The caller needs the answer now; a server that takes longer than the bound is taken
        // for a hung one, and asked again in the background by the next notify().
        const QDBusMessage reply = bus_.call(serverCall(QStringLiteral("GetCapabilities")),
                                             QDBus::Block, milliseconds(bounds_.wait));
        if (reply.type() == QDBusMessage::ReplyMessage)
            takeCapabilities(qdbus_cast<QStringList>(reply.arguments().value(0)));
        else if (!takeCapabilityError(QDBusError(reply)))
            markUnanswered();
    }
    return capabilities_ && capabilities_->contains(kActionsCapability);
}

void FreedesktopNotifier::listen() {
    if (listening_)
        return;
    listening_ = true;
    ownerWatch_ = std::make_unique<QDBusServiceWatcher>(kService, bus_,
                                                        QDBusServiceWatcher::WatchForOwnerChange);
    connect(ownerWatch_.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                onOwnerChanged(oldOwner, newOwner);
            });
    // Naming the service makes Qt take these signals only from the name's current owner; every
    // client's notifications share them, and the ids pick ours out.
    const bool actionsHeard =
        bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                     SLOT(onActionInvoked(uint, QString)));
    const bool closingsHeard =
        bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                     SLOT(onNotificationClosed(uint, uint)));
    if (!actionsHeard || !closingsHeard)
        qWarning("Cannot listen to the notification server: %s",
                 qPrintable(bus_.lastError().message()));
    QVariant hasOwner;
    serverOnBus_ =
        askBus(QStringLiteral("NameHasOwner"), {kService}, hasOwner) && hasOwner.toBool();
}

void FreedesktopNotifier::onOwnerChanged(const QString& oldOwner, const QString& newOwner) {
    serverOnBus_ = !newOwner.isEmpty();
    // Another server, or none: whatever was known of the silent one is over.
    unanswered_ = false;
    if (oldOwner.isEmpty())
        return;
    // The server we talked to has gone, and with it its notification, its ids and what it could
    // do. A notification still waiting goes to the next one (or starts one).
    ++generation_;
    callOut_ = false;
    probing_ = false;
    capabilities_.reset();
    shownId_ = 0;
    closeWanted_ = false;
    sendNext();
}

bool FreedesktopNotifier::serverReachable() {
    if (!bus_.isConnected())
        return false;
    listen();
    if (unanswered_) {
        probeAfterSilence();
        return false;
    }
    if (serverOnBus_)
        return true;
    // A server the bus starts on the first call (dunst and many others come that way).
    QVariant names;
    return askBus(QStringLiteral("ListActivatableNames"), {}, names) &&
           names.toStringList().contains(kService);
}

bool FreedesktopNotifier::askBus(const QString& method, const QVariantList& arguments,
                                 QVariant& answer) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus_.call(call, QDBus::Block, milliseconds(bounds_.wait));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    answer = reply.arguments().constFirst();
    return true;
}

void FreedesktopNotifier::sendNext() {
    if (callOut_)
        return;
    if (next_) {
        if (!capabilities_) {
            askCapabilities();
            return;
        }
        const Request request = std::move(*next_);
        next_.reset();
        sendNotify(request);
        return;
    }
    if (!std::exchange(closeWanted_, false) || shownId_ == 0)
        return;
    QDBusMessage close = serverCall(QStringLiteral("CloseNotification"));
    // Starting a server only to close what it never showed would be wrong.
    close.setAutoStartService(false);
    close << std::exchange(shownId_, 0U);
    bus_.send(close);
}

void FreedesktopNotifier::whenAnswered(const QDBusMessage& call,
                                       std::function<void(const QDBusPendingCall&)> answered) {
    const quint64 generation = generation_;
    auto* watcher =
        new QDBusPendingCallWatcher(bus_.asyncCall(call, milliseconds(bounds_.reply)), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation, answered = std::move(answered)](QDBusPendingCallWatcher* pending) {
                pending->deleteLater();
                // An answer from the server before the last change of owner is no answer.
                if (generation == generation_)
                    answered(*pending);
            });
}

void FreedesktopNotifier::askCapabilities() {
    callOut_ = true;
    whenAnswered(serverCall(QStringLiteral("GetCapabilities")),
                 [this](const QDBusPendingCall& call) {
                     callOut_ = false;
                     const QDBusPendingReply<QStringList> reply = call;
                     if (!reply.isError()) {
                         takeCapabilities(reply.value());
                     } else if (!takeCapabilityError(reply.error())) {
                         next_.reset();
                         markUnanswered();
                     }
                     sendNext();
                 });
}

void FreedesktopNotifier::takeCapabilities(const QStringList& capabilities) {
    capabilities_ = capabilities;
    unanswered_ = false;
}

bool FreedesktopNotifier::takeCapabilityError(const QDBusError& error) {
    // A server without the call answers all the same; it just has nothing to offer.
    if (error.type() != QDBusError::UnknownMethod && error.type() != QDBusError::UnknownInterface)
        return false;
    takeCapabilities({});
    return true;
}

void FreedesktopNotifier::sendNotify(const Request& request) {
    QStringList actions;
    if (capabilities_->contains(kActionsCapability)) {
        for (const NotificationAction& action : request.actions)
            actions << action.id << action.label;
    }
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(kNormalUrgency)},
        {QStringLiteral("desktop-entry"), desktopEntry_},
        // Gone from the screen is gone: a warning of a break that has passed is no news to keep.
        {QStringLiteral("transient"), true},
    };
    const int expireTimeout =
        request.expireAfter.count() > 0 ? milliseconds(request.expireAfter) : kServerDefaultTimeout;
    QDBusMessage call = serverCall(QStringLiteral("Notify"));
    call << kApplicationName << shownId_ << request.iconName << request.title << request.body
         << actions << hints << expireTimeout;
    callOut_ = true;
    whenAnswered(call, [this](const QDBusPendingCall& pending) {
        callOut_ = false;
        const QDBusPendingReply<uint> reply = pending;
        if (reply.isError())
            markUnanswered();
        else
            shownId_ = reply.value();
        sendNext();
    });
}

void FreedesktopNotifier::probeAfterSilence() {
    if (probing_)
        return;
    probing_ = true;
    QDBusMessage call = serverCall(QStringLiteral("GetCapabilities"));
    // A server the bus failed to start stays unused until one takes the name.
    call.setAutoStartService(false);
    whenAnswered(call, [this](const QDBusPendingCall& pending) {
        probing_ = false;
        const QDBusPendingReply<QStringList> reply = pending;
        if (!reply.isError())
            takeCapabilities(reply.value());
        else
            takeCapabilityError(reply.error());
    });
}

void FreedesktopNotifier::markUnanswered() {
    if (!unanswered_)
        qWarning("The notification server did not answer: nothing more is sent to it until it "
                 "answers again");
    unanswered_ = true;
}

void FreedesktopNotifier::onActionInvoked(uint id, const QString& actionId) {
    if (id == 0 || id != shownId_ || !onAction_)
        return;
    // The server removes a notification once one of its actions is chosen.
    shownId_ = 0;
    // The handler may well notify or withdraw; it runs from a copy of its own.
    const std::function<void(const QString&)> handler = onAction_;
    handler(actionId);
}

void FreedesktopNotifier::onNotificationClosed(uint id, uint) {
    if (id != 0 && id == shownId_)
        shownId_ = 0;
}

} // namespace tessaro::platform
