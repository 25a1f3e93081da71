#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

namespace tessaro {

// What another program may read of a running copy.
struct ControlState {
    qint64 remainingWorkSeconds = 0;
    qint64 idleSeconds = 0;
    bool countingEnabled = true;
    bool breakOpen = false;

    friend bool operator==(const ControlState&, const ControlState&) = default;
};

// The state as the bus carries it (property names as keys), and back; a missing or mistyped
// entry keeps its default.
QVariantMap toBusProperties(const ControlState& state);
ControlState fromBusProperties(const QVariantMap& properties);

// One line for a person: "Next rest in 19:59, idle for 0:03, counting".
QString statusLine(const ControlState& state);

// One JSON object for panel widgets: waybar's text, tooltip and class, and the raw values.
QByteArray statusJson(const ControlState& state);

} // namespace tessaro
