#pragma once

#include "platform/CompositorIdleSource.h"
#include "platform/InputProbe.h"

#include <memory>
#include <QDBusConnection>
#include <QObject>
#include <QSet>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

namespace tessaro::platform {

// The user's activity as GNOME's compositor reports it through its idle monitor on the session
// bus (org.gnome.Mutter.IdleMonitor), which sees every input on a Wayland session.
//
// Two watches carry it, so that neither a working nor an idle desktop costs a question a
// second: an idle watch fires whenever the user has been still for a second, and a user-active
// watch, added only then, fires once at the next input and is gone. Between the two the user
// counts as working. Every call is asynchronous: the tick only reads what the signals left.
//
// While the monitor is not on the bus (gnome-shell restarting) the user counts as working, never
// as idle; when it comes back the watches are added again.
//
// While gnome-session holds an idle inhibitor (gnome-session-inhibit, the portal's Inhibit, a
// browser playing a video) the monitor's idle watch does not fire; a user-active watch still
// does. So once the user is back they count as working however long they then sit still.
class MutterIdleProbe final : public QObject, public InputProbe, public CompositorIdleSource {
    Q_OBJECT
public:
    static const QString kService;
    static const QString kPath;
    static const QString kInterface;

    explicit MutterIdleProbe(QDBusConnection bus, QObject* parent = nullptr);
    ~MutterIdleProbe() override;

    // Whether the monitor is on the bus and our idle watch is in place.
    bool isWatching() const { return idleWatch_ != 0; }

    std::optional<CursorPosition> cursorPosition() override { return std::nullopt; }
    bool takeActivity() override;
    CompositorIdleAnswer takeAnswer() override;

private Q_SLOTS:
    void onWatchFired(uint id);

private:
    void onOwnerChanged(const QString& newOwner);
    void addWatches();
    void addUserActiveWatch();
    void forgetWatches();
    void onIdle();
    void onActive();

    QDBusConnection bus_;
    std::unique_ptr<QDBusServiceWatcher> ownerWatch_;
    // Which owner of the name our watches belong to: a reply from an earlier one is stale.
    quint64 generation_ = 0;
    uint idleWatch_ = 0;
    uint userActiveWatch_ = 0;
    bool userActiveWatchPending_ = false;
    bool idleWatchPending_ = false;
    // Signals that came before the reply that names their watch.
    QSet<uint> earlyFirings_;
    bool idle_ = false;
    bool activitySinceAsked_ = false;
    bool firedSinceAsked_ = false;
};

// The idle monitor of the session, or nullptr when no session bus or no monitor is there.
std::unique_ptr<MutterIdleProbe> createMutterIdleProbe();

} // namespace tessaro::platform
