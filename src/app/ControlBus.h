#pragma once

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>

namespace tessaro::controlbus {

// Where the running copy answers on the session bus. The name is the application id, shared by
// the desktop entry and the icon.
inline constexpr char kServiceName[] = "example.quelima.Tessaro";
inline constexpr char kObjectPath[] = "/example/quelima/Tessaro";
inline constexpr char kInterface[] = "example.quelima.Tessaro";
// The error a command gets when an open break alert does not allow it.
inline constexpr char kBreakOpenError[] = "example.quelima.Tessaro.Error.BreakOpen";
// The error of a postpone with no break near enough, or past the limit of postponing in a row.
inline constexpr char kCannotPostponeError[] = "example.quelima.Tessaro.Error.CannotPostpone";

// Qt 6.4's bus thread registers its own value types lazily and races the main thread for them
// (QTBUG-108822), printing "invalid type" warnings at random; registering them first avoids it.
inline void registerBusTypes() {
    qRegisterMetaType<QDBusArgument>();
    qRegisterMetaType<QDBusVariant>();
    qRegisterMetaType<QDBusObjectPath>();
    qRegisterMetaType<QDBusSignature>();
    qRegisterMetaType<QDBusUnixFileDescriptor>();
    qRegisterMetaType<QDBusMessage>();
    qRegisterMetaType<QDBusError>();
}

} // namespace tessaro::controlbus
