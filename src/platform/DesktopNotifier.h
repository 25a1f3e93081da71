#pragma once

#include <chrono>
#include <functional>
#include <QList>
#include <QString>

namespace tessaro::platform {

// A choice offered on a notification: the id comes back when the user picks it, the label is
// what they read ("Postpone 5 min").
struct NotificationAction {
    QString id;
    QString label;

    friend bool operator==(const NotificationAction&, const NotificationAction&) = default;
};

// A notification the desktop shows the way it shows every other one, without taking the
// keyboard from whoever is typing. One at a time: each replaces the one before.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;

    // Shows a notification, or replaces the one shown before, for at most `expireAfter` (zero
    // or less: for as long as the desktop keeps its notifications). The actions go with it
    // where the desktop shows actions and are left out where it does not. `onAction` gets the
    // id of the action the user chose, on the GUI thread; the notification is gone after that.
    //
    // Never waits for the desktop's answer. True means a notification server is on the bus (or
    // the bus can start one) and has not failed to answer since: the notification is on its
    // way, and one the server then refuses is lost. False means nothing was sent: no server,
    // or the last one stopped answering (it is asked again in the background, and used again
    // once it answers). The caller shows the tray's balloon instead.
    virtual bool notify(const QString& title, const QString& body, const QString& iconName,
                        const QList<NotificationAction>& actions,
                        std::chrono::milliseconds expireAfter,
                        std::function<void(const QString& actionId)> onAction) = 0;

    // Takes the notification away (the break came, or was put off); its actions are no longer
    // reported.
    virtual void withdraw() = 0;

    // Whether the desktop shows the actions of a notification. Asked of the server the first
    // time, which may wait a moment for its answer; remembered while the same server runs.
    virtual bool offersActions() = 0;
};

} // namespace tessaro::platform
