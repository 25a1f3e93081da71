#include "platform/desktop/StatusNotifierMenuRequests.h"

#include <mutex>
#include <QDBusMessage>
#include <utility>

// QtDBus's spy hook, exported by the library (KDE's daemons use it the same way) but declared in
// a private header only.
QT_BEGIN_NAMESPACE
extern Q_DBUS_EXPORT void qDBusAddSpyHook(void (*)(const QDBusMessage&));
QT_END_NAMESPACE

namespace tessaro::platform {

namespace {

// A spy hook is a plain function, added for good: what it saw has to live beside it. Local calls
// reach the hooks in the caller's thread, so the place is guarded.
std::mutex requestGuard;
std::optional<QPoint> latestRequest;

void noteMenuRequest(const QDBusMessage& message) {
    if (message.type() != QDBusMessage::MethodCallMessage ||
        message.interface() != QLatin1String("org.kde.StatusNotifierItem") ||
        message.path() != QLatin1String("/StatusNotifierItem") ||
        (message.member() != QLatin1String("ContextMenu") &&
         message.member() != QLatin1String("SecondaryActivate")))
        return;
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 2 || arguments[0].metaType().id() != QMetaType::Int ||
        arguments[1].metaType().id() != QMetaType::Int)
        return;
    const std::lock_guard lock(requestGuard);
    latestRequest = QPoint(arguments[0].toInt(), arguments[1].toInt());
}

} // namespace

StatusNotifierMenuRequests::StatusNotifierMenuRequests() {
    static std::once_flag hookAdded;
    std::call_once(hookAdded, [] { qDBusAddSpyHook(noteMenuRequest); });
}

std::optional<QPoint> StatusNotifierMenuRequests::takeMenuRequest() {
    const std::lock_guard lock(requestGuard);
    return std::exchange(latestRequest, std::nullopt);
}

} // namespace tessaro::platform
