#include "platform/desktop/DoNotDisturbSignals.h"

#include "platform/BoundedCommand.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessaro::platform {

namespace {

bool sessionBusNamed() {
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
           (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") &&
            QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus")));
}

// Sends `call` and answers Do Not Disturb when the reply is a true boolean; an error, a
// service that is not there or one that does not answer in time is "off".
void readSwitch(QObject* owner, QDBusMessage call,
                std::function<void(std::vector<HoldReason>)> done) {
    // Only a desktop that runs the service has the switch: starting one for us would be wrong.
    call.setAutoStartService(false);
    // The session bus is joined here, at the first reading, and not before.
    auto* watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(call, int(kHoldSignalBound.count())), owner);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, owner,
                     [done = std::move(done)](QDBusPendingCallWatcher* answered) {
                         answered->deleteLater();
                         const QDBusPendingReply<QDBusVariant> reply = *answered;
                         const bool on = reply.isValid() && reply.value().variant().toBool();
                         done(on ? std::vector{HoldReason::doNotDisturb}
                                 : std::vector<HoldReason>{});
                     });
}

} // namespace

bool PlasmaNotificationInhibition::canRead() const {
    return sessionBusNamed();
}

void PlasmaNotificationInhibition::read(std::function<void(std::vector<HoldReason>)> done) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.Notifications") << QStringLiteral("Inhibited");
    readSwitch(this, call, std::move(done));
}

bool XfceDoNotDisturb::canRead() const {
    return sessionBusNamed();
}

void XfceDoNotDisturb::read(std::function<void(std::vector<HoldReason>)> done) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.xfce.Xfconf"), QStringLiteral("/org/xfce/Xfconf"),
        QStringLiteral("org.xfce.Xfconf"), QStringLiteral("GetProperty"));
    call << QStringLiteral("xfce4-notifyd") << QStringLiteral("/do-not-disturb");
    readSwitch(this, call, std::move(done));
}

GnomeShowBanners::GnomeShowBanners(QString gsettings, QObject* parent)
    : QObject(parent), gsettings_(std::move(gsettings)) {}

bool GnomeShowBanners::canRead() const {
    return !QStandardPaths::findExecutable(gsettings_).isEmpty();
}

void GnomeShowBanners::read(std::function<void(std::vector<HoldReason>)> done) {
    runBoundedCommand(this, gsettings_,
                      {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.notifications"),
                       QStringLiteral("show-banners")},
                      kHoldSignalBound, [done = std::move(done)](std::optional<QByteArray> output) {
                          done(output && bannersHidden(*output)
                                   ? std::vector{HoldReason::doNotDisturb}
                                   : std::vector<HoldReason>{});
                      });
}

bool bannersHidden(const QByteArray& gsettingsOutput) {
    return gsettingsOutput.trimmed() == "false";
}

} // namespace tessaro::platform
