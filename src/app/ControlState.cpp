#include "app/ControlState.h"

#include "core/WorkIdleEngine.h"
#include "localisation/TranslationCatalogue.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tessaro {

namespace {

const QString kRemaining = QStringLiteral("RemainingWorkSeconds");
const QString kIdle = QStringLiteral("IdleSeconds");
const QString kCounting = QStringLiteral("CountingEnabled");
const QString kBreakOpen = QStringLiteral("BreakOpen");

QString stateWord(const ControlState& state) {
    if (state.breakOpen)
        return QStringLiteral("break");
    return state.countingEnabled ? QStringLiteral("counting") : QStringLiteral("paused");
}

} // namespace

QVariantMap toBusProperties(const ControlState& state) {
    return {
        {kRemaining, QVariant::fromValue<qlonglong>(state.remainingWorkSeconds)},
        {kIdle, QVariant::fromValue<qlonglong>(state.idleSeconds)},
        {kCounting, state.countingEnabled},
        {kBreakOpen, state.breakOpen},
    };
}

ControlState fromBusProperties(const QVariantMap& properties) {
    ControlState state;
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
    return state;
}

QString statusLine(const ControlState& state, const StatusTranslate& translate) {
    if (state.breakOpen)
        return translate(QStringLiteral("Break time, the alert is open"));
    return fillPlaceholders(translate(QStringLiteral("Next rest in %s, idle for %s, %s")),
                            {trayMinutesText(state.remainingWorkSeconds),
                             trayMinutesText(state.idleSeconds), translate(stateWord(state))});
}

QByteArray statusJson(const ControlState& state, const StatusTranslate& translate) {
    const QJsonObject object{
        {QStringLiteral("text"), state.breakOpen ? translate(QStringLiteral("break"))
                                                 : trayMinutesText(state.remainingWorkSeconds)},
        {QStringLiteral("tooltip"), statusLine(state, translate)},
        {QStringLiteral("class"), stateWord(state)},
        {QStringLiteral("remaining_work_seconds"), state.remainingWorkSeconds},
        {QStringLiteral("idle_seconds"), state.idleSeconds},
        {QStringLiteral("counting_enabled"), state.countingEnabled},
        {QStringLiteral("break_open"), state.breakOpen},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace tessaro
