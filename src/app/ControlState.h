#pragma once

#include <functional>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tessaro {

// What another program may read of a running copy.
struct ControlState {
    qint64 remainingWorkSeconds = 0;
    qint64 idleSeconds = 0;
    bool countingEnabled = true;
    bool breakOpen = false;
    // Why the count rests or the break waits, where it is not the user's Enable: a timed pause
    // and its end, the time outside the working hours and when they begin again, what holds a
    // due break ("manual", "microphone", "full-screen"...), and the user's own hold on breaks.
    // Moments as ISO 8601 local date and time with the offset; empty when none.
    QString pausedUntil = {};
    bool outsideHours = false;
    QString countingResumesAt = {};
    bool breakWaiting = false;
    QStringList heldBy = {};
    QString breaksHeldUntil = {};

    friend bool operator==(const ControlState&, const ControlState&) = default;
};

// The state as the bus carries it (property names as keys), and back; a missing or mistyped
// entry keeps its default.
QVariantMap toBusProperties(const ControlState& state);
ControlState fromBusProperties(const QVariantMap& properties);

// Gives an English text in the program's language.
using StatusTranslate = std::function<QString(const QString&)>;

// The English words for a reason that holds a break ("microphone" for "microphone",
// "full screen" for "full-screen"), to be translated; the id itself for one it does not know.
QString holdReasonCaption(const QString& id);

// One line for a person: "Next rest in 19:59, idle for 0:03, counting".
QString statusLine(const ControlState& state, const StatusTranslate& translate);

// One JSON object for panel widgets: waybar's text, tooltip and class, and the raw values. The
// text and the tooltip are for people and come in the program's language; the class and the
// values are for scripts and style sheets, and stay as they are in every language.
QByteArray statusJson(const ControlState& state, const StatusTranslate& translate);

} // namespace tessaro
