#pragma once

#include "platform/DesktopNotifier.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QObject>
#include <QStringList>

class QDBusError;
class QDBusServiceWatcher;

namespace tessaro::platform {

// Notifications through the desktop's notification server, org.freedesktop.Notifications on
// the session bus.
//
// Every call to the server is asynchronous and bounded, so a hung server costs the program a
// lost notification, never a frozen window. The bus daemon itself is asked synchronously (is a
// server there, can one be started), with the same short bound as offersActions().
//
// A notification asked for while the previous call is still out waits for its answer: the
// server's id for the one shown is what the next one replaces. Only the latest such
// notification is kept.
//
// ActionInvoked and NotificationClosed are taken only from the owner of the server's name and
// only for the notification shown now.
class FreedesktopNotifier final : public QObject, public DesktopNotifier {
    Q_OBJECT
public:
    static const QString kService;
    static const QString kPath;
    static const QString kInterface;

    struct Bounds {
        // How long an answer from the server may take before the server counts as hung.
        std::chrono::milliseconds reply{5000};
        // How long the GUI thread waits for the bus or for the server's capabilities.
        std::chrono::milliseconds wait{500};
    };

    // `desktopEntry` names the program's desktop entry, without ".desktop": the server finds
    // the program's name and icon there.
    FreedesktopNotifier(QDBusConnection bus, QString desktopEntry, Bounds bounds);
    FreedesktopNotifier(QDBusConnection bus, QString desktopEntry)
        : FreedesktopNotifier(std::move(bus), std::move(desktopEntry), Bounds{}) {}
    ~FreedesktopNotifier() override;

    bool notify(const QString& title, const QString& body, const QString& iconName,
                const QList<NotificationAction>& actions, std::chrono::milliseconds expireAfter,
                std::function<void(const QString& actionId)> onAction) override;
    void withdraw() override;
    bool offersActions() override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& actionId);
    void onNotificationClosed(uint id, uint reason);

private:
    struct Request {
        QString title;
        QString body;
        QString iconName;
        QList<NotificationAction> actions;
        std::chrono::milliseconds expireAfter;
    };

    void listen();
    void onOwnerChanged(const QString& oldOwner, const QString& newOwner);
    bool serverReachable();
    bool askBus(const QString& method, const QVariantList& arguments, QVariant& answer);
    void sendNext();
    // Sends `call` with the reply's bound; `answered` gets the reply (or the error) unless the
    // server changed owner in between.
    void whenAnswered(const QDBusMessage& call,
                      std::function<void(const QDBusPendingCall&)> answered);
    void askCapabilities();
    void takeCapabilities(const QStringList& capabilities);
    bool takeCapabilityError(const QDBusError& error);
    void sendNotify(const Request& request);
    void probeAfterSilence();
    void markUnanswered();

    QDBusConnection bus_;
    const QString desktopEntry_;
    const Bounds bounds_;
    std::unique_ptr<QDBusServiceWatcher> ownerWatch_;
    bool listening_ = false;
    // Whether the server's name has an owner, as the bus last said.
    bool serverOnBus_ = false;
    // Set when the server failed to answer in time; cleared when it answers again or another
    // server takes the name.
    bool unanswered_ = false;
    bool probing_ = false;
    // The capabilities of the server that owns the name now, once it has said.
    std::optional<QStringList> capabilities_;
    // Which owner of the name our calls went to: an answer from an earlier one is stale.
    quint64 generation_ = 0;
    bool callOut_ = false;
    std::optional<Request> next_;
    // The server's id of the notification shown now; 0 for none.
    uint shownId_ = 0;
    bool closeWanted_ = false;
    std::function<void(const QString&)> onAction_;
};

} // namespace tessaro::platform
