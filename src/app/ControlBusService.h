#pragma once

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

public Q_SLOTS:
    void ResetWorkTime();
    void Pause();
    void Resume();
    void TakeBreak();
    void ShowWindow();
    void OpenSettings();
    void Quit();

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
};

} // namespace tessaro
