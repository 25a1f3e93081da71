#include "app/ControlBusService.h"

#include "app/ControlBus.h"
#include "app/MainController.h"

#include <QDBusConnectionInterface>
#include <QTimer>

namespace tessaro {

ControlBusService::ControlBusService(MainController& controller, QDBusConnection connection)
    : controller_(controller), connection_(std::move(connection)) {
    const ControlState state = controller_.controlState();
    lastCountingEnabled_ = state.countingEnabled;
    lastBreakOpen_ = state.breakOpen;
    connect(&controller_, &MainController::controlStateChanged, this,
            &ControlBusService::onStateChanged);
}

ControlBusService::~ControlBusService() {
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

void ControlBusService::refuseDuringBreak(bool accepted) {
    if (!accepted && calledFromDBus()) {
        sendErrorReply(QString::fromLatin1(controlbus::kBreakOpenError),
                       QStringLiteral("A break is open; choose Start Working first"));
    }
}

void ControlBusService::ResetWorkTime() {
    refuseDuringBreak(controller_.resetWorkTime());
}

void ControlBusService::Pause() {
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

void ControlBusService::Quit() {
    // Ending after the reply has gone out tells the caller that the command arrived.
    QTimer::singleShot(0, &controller_, &MainController::exitProgram);
}

void ControlBusService::onStateChanged() {
    const ControlState state = controller_.controlState();
    if (state.countingEnabled == lastCountingEnabled_ && state.breakOpen == lastBreakOpen_)
        return;
    lastCountingEnabled_ = state.countingEnabled;
    lastBreakOpen_ = state.breakOpen;
    Q_EMIT Changed(state.remainingWorkSeconds, state.idleSeconds, state.countingEnabled,
                   state.breakOpen);
}

} // namespace tessaro
