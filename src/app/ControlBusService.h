#pragma once

#include "app/ControlState.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>

namespace tessaro {

class MainController;

// The running copy's control interface on the session bus, over the main controller's own
// actions. The first copy in a session owns the bus name; later copies wait in the bus's queue
// and take it over when the first one ends. The session bus is the user's own, so no other
// user reaches it.
class ControlBusService final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "example.quelima.Tessaro")
    Q_PROPERTY(qlonglong RemainingWorkSeconds READ remainingWorkSeconds)
    Q_PROPERTY(qlonglong IdleSeconds READ idleSeconds)
    Q_PROPERTY(bool CountingEnabled READ countingEnabled)
    Q_PROPERTY(bool BreakOpen READ breakOpen)
    Q_PROPERTY(QString PausedUntil READ pausedUntil)
    Q_PROPERTY(bool OutsideHours READ outsideHours)
    Q_PROPERTY(QString CountingResumesAt READ countingResumesAt)
    Q_PROPERTY(bool BreakWaiting READ breakWaiting)
    Q_PROPERTY(QStringList HeldBy READ heldBy)
    Q_PROPERTY(QString BreaksHeldUntil READ breaksHeldUntil)
public:
    ControlBusService(MainController& controller, QDBusConnection connection);
    ~ControlBusService() override;

    // Puts the object on the bus and asks for the name; false when there is no bus or the
    // object could not be registered. Without it the program runs on, unreachable from outside.
    bool publish();

    qlonglong remainingWorkSeconds() const;
    qlonglong idleSeconds() const;
    bool countingEnabled() const;
    bool breakOpen() const;
    QString pausedUntil() const;
    bool outsideHours() const;
    QString countingResumesAt() const;
    bool breakWaiting() const;
    QStringList heldBy() const;
    QString breaksHeldUntil() const;

public Q_SLOTS:
    void ResetWorkTime();
    void Pause();
    void Resume();
    void TakeBreak();
    void ShowWindow();
    void OpenSettings();
    void ShowStatistics();
    void Quit();
    // A pause that ends by itself: after `seconds`, at a moment (ISO 8601 date and time, with
    // its offset from UTC), or at tomorrow's start.
    void PauseFor(qlonglong seconds);
    void PauseUntil(const QString& moment);
    void PauseUntilTomorrow();
    // Puts the coming break off by `seconds`; 0 for the minutes set in the settings.
    void Postpone(qlonglong seconds);
    // The user's own hold on breaks, for a meeting.
    void HoldFor(qlonglong seconds);
    void EndHold();

Q_SIGNALS:
    // Counting went on or off, or a break alert opened or closed; not sent for the countdown.
    void Changed(qlonglong remainingWorkSeconds, qlonglong idleSeconds, bool countingEnabled,
                 bool breakOpen);

private:
    void refuseDuringBreak(bool accepted);
    void onStateChanged();

    MainController& controller_;
    QDBusConnection connection_;
    bool published_ = false;
    bool lastCountingEnabled_;
    bool lastBreakOpen_;
    ControlState lastState_;
};

} // namespace tessaro
