#include "platform/desktop/LogindPowerEvents.h"

#include <QDBusConnection>

namespace tessaro::platform {

LogindPowerEvents::LogindPowerEvents() = default;

void LogindPowerEvents::setHandler(std::function<void(PowerEvent)> handler) {
    handler_ = std::move(handler);
    if (!triedToListen_) {
        triedToListen_ = true;
        listen();
    }
}

void LogindPowerEvents::listen() {
    // Connecting to the system bus waits for the bus to answer; only the first handler does.
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    // Naming the service makes Qt match the sender against that name's current owner.
    listening_ = bus.connect(QStringLiteral("org.freedesktop.login1"),
                             QStringLiteral("/org/freedesktop/login1"),
                             QStringLiteral("org.freedesktop.login1.Manager"),
                             QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
}

void LogindPowerEvents::prepareForSleep(bool start) {
    if (handler_)
        handler_(start ? PowerEvent::Suspending : PowerEvent::Resumed);
}

} // namespace tessaro::platform
