#include "platform/desktop/MutterIdleProbe.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDebug>
#include <utility>

namespace tessaro::platform {

const QString MutterIdleProbe::kService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString MutterIdleProbe::kPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString MutterIdleProbe::kInterface = QStringLiteral("org.gnome.Mutter.IdleMonitor");

namespace {

// The tick asks once a second, so a second of stillness is the finest idleness it can count.
constexpr quint64 kIdleAfterMilliseconds = 1000;
// A monitor that does not answer within this time is treated as absent: the user counts as
// working until it comes back on the bus.
constexpr int kCallTimeoutMilliseconds = 5000;
// What the bus answers a call to a name nobody owns when it is not to start one.
const QString kNameHasNoOwner = QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner");

QDBusMessage monitorCall(const QString& method) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        MutterIdleProbe::kService, MutterIdleProbe::kPath, MutterIdleProbe::kInterface, method);
    // Starting gnome-shell for us would be wrong: we only listen to one that runs.
    call.setAutoStartService(false);
    return call;
}

} // namespace

MutterIdleProbe::MutterIdleProbe(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)),
      ownerWatch_(std::make_unique<QDBusServiceWatcher>(kService, bus_,
                                                        QDBusServiceWatcher::WatchForOwnerChange)) {
    connect(ownerWatch_.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                onOwnerChanged(newOwner);
            });
    // The signal goes to every client of the monitor; our watch numbers pick ours out.
    if (!bus_.connect(kService, kPath, kInterface, QStringLiteral("WatchFired"), this,
                      SLOT(onWatchFired(uint))))
        qWarning("Cannot listen to GNOME's idle monitor: %s",
                 qPrintable(bus_.lastError().message()));
    // Without a monitor on the bus the call fails, and the owner watch brings us back here.
    addWatches();
}

MutterIdleProbe::~MutterIdleProbe() {
    // The monitor drops a client's watches when it leaves the bus; this only spares it the
    // wait when the probe goes earlier.
    for (const uint watch : {idleWatch_, userActiveWatch_}) {
        if (watch == 0)
            continue;
        QDBusMessage remove = monitorCall(QStringLiteral("RemoveWatch"));
        remove << watch;
        bus_.send(remove);
    }
}

bool MutterIdleProbe::takeActivity() {
    return takeAnswer().activity;
}

CompositorIdleAnswer MutterIdleProbe::takeAnswer() {
    CompositorIdleAnswer answer;
    answer.listening = isWatching();
    answer.spoke = std::exchange(firedSinceAsked_, false);
    if (!answer.listening) {
        answer.activity = true;
        return answer;
    }
    // Between the idle watch's firing and the next input the user is still; otherwise the
    // last input is less than a second old.
    answer.activity = activitySinceAsked_ || !idle_;
    activitySinceAsked_ = false;
    return answer;
}

void MutterIdleProbe::onOwnerChanged(const QString& newOwner) {
    forgetWatches();
    if (!newOwner.isEmpty())
        addWatches();
}

void MutterIdleProbe::forgetWatches() {
    ++generation_;
    idleWatch_ = 0;
    userActiveWatch_ = 0;
    idleWatchPending_ = false;
    userActiveWatchPending_ = false;
    earlyFirings_.clear();
    idle_ = false;
    activitySinceAsked_ = false;
}

void MutterIdleProbe::addWatches() {
    QDBusMessage add = monitorCall(QStringLiteral("AddIdleWatch"));
    add << QVariant::fromValue<quint64>(kIdleAfterMilliseconds);
    idleWatchPending_ = true;
    const quint64 generation = generation_;
    auto* watcher =
        new QDBusPendingCallWatcher(bus_.asyncCall(add, kCallTimeoutMilliseconds), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                if (generation != generation_)
                    return;
                idleWatchPending_ = false;
                const QDBusPendingReply<uint> reply = *call;
                if (reply.isError()) {
                    // Most often the monitor is not there yet; the owner watch tells us when
                    // it comes.
                    if (reply.error().type() != QDBusError::ServiceUnknown &&
                        reply.error().name() != kNameHasNoOwner)
                        qWarning("GNOME's idle monitor refused a watch: %s",
                                 qPrintable(reply.error().message()));
                    return;
                }
                idleWatch_ = reply.value();
                if (earlyFirings_.remove(idleWatch_))
                    onIdle();
            });
}

void MutterIdleProbe::addUserActiveWatch() {
    userActiveWatchPending_ = true;
    const quint64 generation = generation_;
    auto* watcher = new QDBusPendingCallWatcher(
        bus_.asyncCall(monitorCall(QStringLiteral("AddUserActiveWatch")), kCallTimeoutMilliseconds),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                if (generation != generation_)
                    return;
                userActiveWatchPending_ = false;
                const QDBusPendingReply<uint> reply = *call;
                if (reply.isError()) {
                    // Without it the return of the user would go unseen: count them as
                    // working until the idle watch fires again, which tries once more.
                    idle_ = false;
                    return;
                }
                userActiveWatch_ = reply.value();
                if (earlyFirings_.remove(userActiveWatch_)) {
                    userActiveWatch_ = 0;
                    onActive();
                }
            });
}

void MutterIdleProbe::onWatchFired(uint id) {
    if (id == 0)
        return;
    if (id == idleWatch_) {
        onIdle();
    } else if (id == userActiveWatch_) {
        // A user-active watch fires once and is gone.
        userActiveWatch_ = 0;
        onActive();
    } else if (idleWatchPending_ || userActiveWatchPending_) {
        earlyFirings_.insert(id);
    }
}

void MutterIdleProbe::onIdle() {
    firedSinceAsked_ = true;
    // The idle watch fires again only after input: an input that slipped in before our
    // user-active watch was in place.
    if (idle_)
        activitySinceAsked_ = true;
    idle_ = true;
    if (userActiveWatch_ == 0 && !userActiveWatchPending_)
        addUserActiveWatch();
}

void MutterIdleProbe::onActive() {
    firedSinceAsked_ = true;
    idle_ = false;
    activitySinceAsked_ = true;
}

std::unique_ptr<MutterIdleProbe> createMutterIdleProbe() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(MutterIdleProbe::kService))
        return nullptr;
    return std::make_unique<MutterIdleProbe>(bus);
}

} // namespace tessaro::platform
