/*
 * Exports the main controller on the session bus. publish registers this object with its slots,
 * signals and properties and queues for the bus name, and the destructor releases both. Each
 * property getter asks the controller for a fresh ControlState. The slots check their arguments
 * and hand commands to the controller or its break flow, answering refusals with bus errors.
 * onStateChanged, connected in the constructor, passes the controller's change signal on as
 * Changed only when more than the two running counts moved.
 */
#include "app/ControlBusService.h"

#include "app/ControlBus.h"
#include "app/MainController.h"

#include <QDateTime>
#include <QDBusConnectionInterface>
#include <QTimer>

namespace tessaro {

ControlBusService::ControlBusService(MainController& controller, QDBusConnection connection)
    : controller_(controller), connection_(std::move(connection)) {
    // The snapshot taken here is the baseline that onStateChanged compares against, so the first
    // change signal is passed on only if it really differs.
    const ControlState state = controller_.controlState();
    lastCountingEnabled_ = state.countingEnabled;
    lastBreakOpen_ = state.breakOpen;
    lastState_ = state;
    connect(&controller_, &MainController::controlStateChanged, this,
            &ControlBusService::onStateChanged);
}

ControlBusService::~ControlBusService() {
    // Only undoes what publish did; a service that never published leaves the bus untouched.
    if (published_) {
        connection_.unregisterObject(QString::fromLatin1(controlbus::kObjectPath));
        connection_.unregisterService(QString::fromLatin1(controlbus::kServiceName));
    }
}

bool ControlBusService::publish() {
    if (!connection_.isConnected())
        return false;
    if (!connection_.registerObject(QString::fromLatin1(controlbus::kObjectPath), this,
                                    QDBusConnection::ExportAllSlots |
                                        QDBusConnection::ExportAllSignals |
                                        QDBusConnection::ExportAllProperties)) {
        return false;
    }
    // Set once the object is registered, so the destructor releases the object and the name even
    // while the name request still waits in the queue.
    published_ = true;
    // Several copies may run side by side; the bus hands the name to the next one in the queue
    // when its owner ends, so there is always one to answer while any runs.
    connection_.interface()->registerService(QString::fromLatin1(controlbus::kServiceName),
                                             QDBusConnectionInterface::QueueService,
                                             QDBusConnectionInterface::DontAllowReplacement);
    return true;
}

qlonglong ControlBusService::remainingWorkSeconds() const {
    return controller_.controlState().remainingWorkSeconds;
}

qlonglong ControlBusService::idleSeconds() const {
    return controller_.controlState().idleSeconds;
}

bool ControlBusService::countingEnabled() const {
    return controller_.controlState().countingEnabled;
}

bool ControlBusService::breakOpen() const {
    return controller_.controlState().breakOpen;
}

QString ControlBusService::pausedUntil() const {
    return controller_.controlState().pausedUntil;
}

bool ControlBusService::outsideHours() const {
    return controller_.controlState().outsideHours;
}

QString ControlBusService::countingResumesAt() const {
    return controller_.controlState().countingResumesAt;
}

bool ControlBusService::breakWaiting() const {
    return controller_.controlState().breakWaiting;
}

QStringList ControlBusService::heldBy() const {
    return controller_.controlState().heldBy;
}

QString ControlBusService::breaksHeldUntil() const {
    return controller_.controlState().breaksHeldUntil;
}

void ControlBusService::PauseFor(qlonglong seconds) {
    // Zero and negative lengths are refused; sendErrorReply makes Qt send this error in place of
    // the void slot's empty reply.
    if (seconds <= 0) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("A pause needs a length"));
        return;
    }
    controller_.breakFlow().pauseFor(seconds);
}

void ControlBusService::PauseUntil(const QString& moment) {
    const QDateTime until = QDateTime::fromString(moment, Qt::ISODate);
    // Only a text that parses and lies after the current moment is accepted; a past or unparsable
    // moment gets InvalidArgs.
    if (!until.isValid() || until <= QDateTime::currentDateTime()) {
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("The end of a pause must be a moment ahead"));
        return;
    }
    controller_.breakFlow().pauseUntil(until.toLocalTime());
}

void ControlBusService::PauseUntilTomorrow() {
    controller_.breakFlow().pauseUntilTomorrow();
}

void ControlBusService::Postpone(qlonglong seconds) {
    // A positive length is passed on; zero or less becomes nullopt, which stands for the minutes
    // from the settings.
    if (controller_.postponeBreak(seconds > 0 ? std::optional<qint64>(seconds) : std::nullopt))
        return;
    // An empty refusal text means the break flow gave no reason, so a general sentence is sent
    // instead.
    const QString refusal = controller_.breakFlow().postponeRefusal();
    sendErrorReply(QString::fromLatin1(controlbus::kCannotPostponeError),
                   refusal.isEmpty() ? QStringLiteral("No break is near enough to postpone")
                                     : refusal);
}

void ControlBusService::HoldFor(qlonglong seconds) {
    if (seconds <= 0) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("A hold needs a length"));
        return;
    }
    controller_.breakFlow().holdFor(seconds);
}

void ControlBusService::EndHold() {
    controller_.breakFlow().endHold();
}

void ControlBusService::refuseDuringBreak(bool accepted) {
    // calledFromDBus is false when the slot runs as a plain call, where there is no bus message to
    // answer, so only bus callers get the error.
    if (!accepted && calledFromDBus()) {
        sendErrorReply(QString::fromLatin1(controlbus::kBreakOpenError),
                       QStringLiteral("A break is open; choose Start Working first"));
    }
}

void ControlBusService::ResetWorkTime() {
    refuseDuringBreak(controller_.resetWorkTime());
}

void ControlBusService::Pause() {
    // Unlike reset, resume and break, pausing passes no result to refuseDuringBreak, so bus
    // callers get no BreakOpen error for it.
    controller_.pauseCounting();
}

void ControlBusService::Resume() {
    refuseDuringBreak(controller_.resumeCounting());
}

void ControlBusService::TakeBreak() {
    refuseDuringBreak(controller_.takeBreak());
}

void ControlBusService::ShowWindow() {
    controller_.showWindow();
}

void ControlBusService::OpenSettings() {
    // The dialog opens after the reply, so the caller is not kept waiting for a window.
    QTimer::singleShot(0, &controller_, &MainController::openSettings);
}

void ControlBusService::ShowStatistics() {
    // As for the settings: the window opens after the reply.
    QTimer::singleShot(0, &controller_, &MainController::showStatistics);
}

void ControlBusService::Quit() {
    // Ending after the reply has gone out tells the caller that the command arrived.
    QTimer::singleShot(0, &controller_, &MainController::exitProgram);
}

void ControlBusService::onStateChanged() {
    const ControlState state = controller_.controlState();
    // The countdown and the idle time move every second and are not news; the rest is.
    const auto withoutCounts = [](ControlState other) {
        other.remainingWorkSeconds = 0;
        other.idleSeconds = 0;
        return other;
    };
    // Example: 1200 and then 1199 seconds remaining, with counting on in both, gives equal copies
    // and no signal; counting turning off sends Changed.
    if (withoutCounts(state) == withoutCounts(lastState_))
        return;
    lastState_ = state;
    lastCountingEnabled_ = state.countingEnabled;
    lastBreakOpen_ = state.breakOpen;
    // The signal carries this moment's counts, though the counts alone never trigger it.
    Q_EMIT Changed(state.remainingWorkSeconds, state.idleSeconds, state.countingEnabled,
                   state.breakOpen);
}

} // namespace tessaro
