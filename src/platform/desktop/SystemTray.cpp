/*
 * Tells whether any system tray would show the program's icon. It looks for a StatusNotifier host
 * registered with the watcher on the session bus, or for an XEmbed tray owning the tray selection
 * on the X display. The D-Bus check comes first. The X check runs only when that one fails, and
 * only finds anything when the application runs on X11.
 */
#include "platform/desktop/SystemTray.h"

#include <cstdlib>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <xcb/xcb.h>

namespace tessaro::platform {

namespace {

// A watcher that does not answer at once is as good as none for now; the next look asks again.
constexpr int kWatcherTimeoutMs = 1000;

bool statusNotifierHostPresent() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(watcher))
        return false;
    QDBusMessage question = QDBusMessage::createMethodCall(
        watcher, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    question << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    // Blocks for at most kWatcherTimeoutMs; a timeout gives an error message, not a reply, and so
    // counts as no host.
    const QDBusMessage answer = bus.call(question, QDBus::Block, kWatcherTimeoutMs);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return false;
    // Properties.Get wraps the value in a D-Bus variant, so it is unwrapped before the boolean is
    // read.
    return answer.arguments().first().value<QDBusVariant>().variant().toBool();
}

bool xembedTrayPresent() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // The tray of the first screen, the one the program's windows are on.
    const QByteArray name = QByteArrayLiteral("_NET_SYSTEM_TRAY_S0");
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, quint16(name.size()), name.constData()),
        nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    // An xcb reply belongs to the caller and is released with free, so it is freed as soon as the
    // atom has been copied out.
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

} // namespace

bool systemTrayPresent() {
    return statusNotifierHostPresent() || xembedTrayPresent();
}

} // namespace tessaro::platform
