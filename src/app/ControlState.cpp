/*
 * Converts the running copy's control state between bus properties and text for people and panels.
 * toBusProperties and fromBusProperties share one set of keys, which are also the names of the bus
 * service's properties, so a GetAll reply can be rebuilt field by field. statusLine builds the
 * translated one-line summary, and statusJson puts it beside the raw fields in a compact JSON
 * object.
 */
#include "app/ControlState.h"

#include "core/WorkIdleEngine.h"
#include "localisation/TranslationCatalogue.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessaro {

namespace {

// Each key must equal a Q_PROPERTY name of the bus service; a mismatched key reads back as the
// field's default.
const QString kRemaining = QStringLiteral("RemainingWorkSeconds");
const QString kIdle = QStringLiteral("IdleSeconds");
const QString kCounting = QStringLiteral("CountingEnabled");
const QString kBreakOpen = QStringLiteral("BreakOpen");
const QString kPausedUntil = QStringLiteral("PausedUntil");
const QString kOutsideHours = QStringLiteral("OutsideHours");
const QString kCountingResumesAt = QStringLiteral("CountingResumesAt");
const QString kBreakWaiting = QStringLiteral("BreakWaiting");
const QString kHeldBy = QStringLiteral("HeldBy");
const QString kBreaksHeldUntil = QStringLiteral("BreaksHeldUntil");

// Picks one word by priority: an open break beats a waiting break, which beats counting; anything
// else with counting off, outside hours included, is paused.
QString stateWord(const ControlState& state) {
    if (state.breakOpen)
        return QStringLiteral("break");
    if (state.breakWaiting)
        return QStringLiteral("waiting");
    return state.countingEnabled ? QStringLiteral("counting") : QStringLiteral("paused");
}

// "13:00" for a moment of today, else the date with it.
QString momentText(const QString& iso) {
    const QDateTime when = QDateTime::fromString(iso, Qt::ISODate);
    // A text that does not parse is shown as it came.
    if (!when.isValid())
        return iso;
    const QDateTime local = when.toLocalTime();
    // Example: 13:00 local today gives 13:00; the same hour tomorrow gives its date before the
    // time.
    return local.date() == QDate::currentDate()
               ? local.toString(QStringLiteral("HH:mm"))
               : local.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QJsonValue momentOrNull(const QString& iso) {
    // An unset moment, kept as empty text, becomes JSON null.
    return iso.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(iso);
}

} // namespace

QVariantMap toBusProperties(const ControlState& state) {
    // Counts are wrapped as qlonglong, so they travel as 64-bit integers and pass the LongLong
    // check in fromBusProperties.
    return {
        {kRemaining, QVariant::fromValue<qlonglong>(state.remainingWorkSeconds)},
        {kIdle, QVariant::fromValue<qlonglong>(state.idleSeconds)},
        {kCounting, state.countingEnabled},
        {kBreakOpen, state.breakOpen},
        {kPausedUntil, state.pausedUntil},
        {kOutsideHours, state.outsideHours},
        {kCountingResumesAt, state.countingResumesAt},
        {kBreakWaiting, state.breakWaiting},
        {kHeldBy, state.heldBy},
        {kBreaksHeldUntil, state.breaksHeldUntil},
    };
}

ControlState fromBusProperties(const QVariantMap& properties) {
    ControlState state;
    // Each reader takes a value only when it has the expected type and otherwise uses the
    // fallback, so a missing or mistyped property leaves a default instead of a converted value.
    const auto number = [&](const QString& key, qint64 fallback) {
        const QVariant value = properties.value(key);
        return value.typeId() == QMetaType::LongLong ? value.toLongLong() : fallback;
    };
    const auto flag = [&](const QString& key, bool fallback) {
        const QVariant value = properties.value(key);
        return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
    };
    state.remainingWorkSeconds = number(kRemaining, state.remainingWorkSeconds);
    state.idleSeconds = number(kIdle, state.idleSeconds);
    state.countingEnabled = flag(kCounting, state.countingEnabled);
    state.breakOpen = flag(kBreakOpen, state.breakOpen);
    const auto text = [&](const QString& key) {
        const QVariant value = properties.value(key);
        return value.typeId() == QMetaType::QString ? value.toString() : QString();
    };
    state.pausedUntil = text(kPausedUntil);
    // These two fall back to false, not to the default state's value.
    state.outsideHours = flag(kOutsideHours, false);
    state.countingResumesAt = text(kCountingResumesAt);
    state.breakWaiting = flag(kBreakWaiting, false);
    const QVariant heldBy = properties.value(kHeldBy);
    // Taken only when it arrived as a string list; otherwise ControlState's default stays.
    if (heldBy.typeId() == QMetaType::QStringList)
        state.heldBy = heldBy.toStringList();
    state.breaksHeldUntil = text(kBreaksHeldUntil);
    return state;
}

// Maps a hold reason id to the English caption the catalogue translates; an unknown id is returned
// as it is.
QString holdReasonCaption(const QString& id) {
    static const QHash<QString, QString> captions = {
        {QStringLiteral("manual"), QStringLiteral("meeting")},
        {QStringLiteral("do-not-disturb"), QStringLiteral("Do Not Disturb")},
        {QStringLiteral("full-screen"), QStringLiteral("full screen")},
        {QStringLiteral("microphone"), QStringLiteral("microphone")},
        {QStringLiteral("camera"), QStringLiteral("camera")},
        {QStringLiteral("screen-share"), QStringLiteral("screen sharing")},
    };
    return captions.value(id, id);
}

QString statusLine(const ControlState& state, const StatusTranslate& translate) {
    // An open alert and a waiting break each return their own sentence, without the countdown or
    // idle figures.
    if (state.breakOpen)
        return translate(QStringLiteral("Break time, the alert is open"));
    if (state.breakWaiting) {
        if (state.heldBy.isEmpty())
            return translate(QStringLiteral("Break due, waiting for a pause in typing"));
        QStringList reasons;
        // Each reason is captioned and translated on its own, then the captions are joined with
        // commas.
        for (const QString& reason : state.heldBy)
            reasons.append(translate(holdReasonCaption(reason)));
        return fillPlaceholders(translate(QStringLiteral("Break due, held by %s")),
                                {reasons.join(QStringLiteral(", "))});
    }
    QString word = translate(stateWord(state));
    // For a timed pause, the moment counting resumes is shown when known, else the pause's own
    // end; outside working hours shows when counting resumes.
    if (!state.countingEnabled && !state.pausedUntil.isEmpty()) {
        word = fillPlaceholders(
            translate(QStringLiteral("paused until %s")),
            {momentText(state.countingResumesAt.isEmpty() ? state.pausedUntil
                                                          : state.countingResumesAt)});
    } else if (!state.countingEnabled && state.outsideHours) {
        word = fillPlaceholders(translate(QStringLiteral("outside working hours until %s")),
                                {momentText(state.countingResumesAt)});
    }
    // Example: 1500 seconds left and 120 idle with counting on fill the sentence with two tray
    // texts and the word counting.
    return fillPlaceholders(
        translate(QStringLiteral("Next rest in %s, idle for %s, %s")),
        {trayMinutesText(state.remainingWorkSeconds), trayMinutesText(state.idleSeconds), word});
}

QByteArray statusJson(const ControlState& state, const StatusTranslate& translate) {
    // text is the short label: the translated word break during an alert, else the countdown.
    // class stays the untranslated state word.
    const QJsonObject object{
        {QStringLiteral("text"), state.breakOpen ? translate(QStringLiteral("break"))
                                                 : trayMinutesText(state.remainingWorkSeconds)},
        {QStringLiteral("tooltip"), statusLine(state, translate)},
        {QStringLiteral("class"), stateWord(state)},
        {QStringLiteral("remaining_work_seconds"), state.remainingWorkSeconds},
        {QStringLiteral("idle_seconds"), state.idleSeconds},
        {QStringLiteral("counting_enabled"), state.countingEnabled},
        {QStringLiteral("break_open"), state.breakOpen},
        {QStringLiteral("paused_until"), momentOrNull(state.pausedUntil)},
        {QStringLiteral("outside_hours"), state.outsideHours},
        {QStringLiteral("counting_resumes_at"), momentOrNull(state.countingResumesAt)},
        {QStringLiteral("break_waiting"), state.breakWaiting},
        {QStringLiteral("held_by"), QJsonArray::fromStringList(state.heldBy)},
        {QStringLiteral("breaks_held_until"), momentOrNull(state.breaksHeldUntil)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace tessaro
