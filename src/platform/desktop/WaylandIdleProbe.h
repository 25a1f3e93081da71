#pragma once

#include "platform/CompositorIdleSource.h"
#include "platform/InputProbe.h"

#include <cstdint>
#include <memory>
#include <QElapsedTimer>
#include <QObject>

class QSocketNotifier;
struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;

namespace tessaro::platform {

// What a Wayland compositor offers for telling that the user is at work.
struct WaylandIdleOffer {
    bool connected = false;
    bool extIdleNotifier = false;
    // The version of ext_idle_notifier_v1 offered; from 2 on it can follow input alone.
    std::uint32_t extIdleNotifierVersion = 0;
    bool kdeIdle = false;
};

// Activity from the compositor's idle protocol, on a Wayland connection of our own.
//
// The compositor is asked to say when the user has been idle for one second and when they come
// back; the tick asks once a second, so it sees activity much as it sees a moved pointer. The
// events arrive through a socket notifier on the connection: an idle desktop costs nothing.
//
// The protocols report input, not keys: a key held down without repeats (the compositor does
// not repeat keys on Wayland; the client does) looks idle after a second.
//
// The compositor only speaks on a change, so silence means "at work" once the first second is
// over; within it, silence may still mean either, and the probe reports no activity yet, so the
// first work period starts with the user's first input as it does on X11.
//
// Whenever the probe cannot listen (no seat, the compositor gone) it reports activity, so the
// countdown runs as if the user were at work instead of restarting unnoticed.
//
// An idle inhibitor (a video playing, a presentation) holds back org_kde_kwin_idle and the first
// version of ext-idle-notify-v1: the compositor never says "idle" while it holds, and sway 1.7
// does not say "resumed" either, so the probe keeps reporting what it last heard. Where the
// compositor offers version 2 the probe asks for its input idle notification, which follows the
// user's input alone and pays inhibitors no heed.
class WaylandIdleProbe final : public QObject, public InputProbe, public CompositorIdleSource {
    Q_OBJECT
public:
    enum class Protocol { extIdleNotify, kdeIdle };

    // Connects to $WAYLAND_DISPLAY and lists what it offers, then disconnects.
    static WaylandIdleOffer survey();

    explicit WaylandIdleProbe(Protocol protocol);
    ~WaylandIdleProbe() override;

    // An idle notification is set up and the connection is sound.
    bool isListening() const;
    // The notification set up follows input alone (ext-idle-notify-v1 version 2), so no idle
    // inhibitor can silence it.
    bool ignoresInhibitors() const { return inputIdleNotification_; }

    // Wayland clients cannot read the pointer's position.
    std::optional<CursorPosition> cursorPosition() override { return std::nullopt; }
    bool takeActivity() override;
    CompositorIdleAnswer takeAnswer() override;

    // Protocol callbacks; public only so the C listeners can reach them.
    void onGlobal(wl_registry* registry, std::uint32_t name, const char* interface,
                  std::uint32_t version);
    void onGlobalRemoved(std::uint32_t name);
    void onIdle();
    void onResumed();

private:
    void listenIfReady();
    void stopListening();
    void readEvents();
    void checkConnection();

    Protocol protocol_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    std::uint32_t seatName_ = 0;
    ext_idle_notifier_v1* extNotifier_ = nullptr;
    ext_idle_notification_v1* extNotification_ = nullptr;
    org_kde_kwin_idle* kdeIdle_ = nullptr;
    org_kde_kwin_idle_timeout* kdeTimeout_ = nullptr;
    std::uint32_t notifierName_ = 0;
    std::uint32_t extNotifierVersion_ = 0;
    bool inputIdleNotification_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;

    bool broken_ = false;
    QElapsedTimer listeningSince_;
    bool idleNow_ = false;
    bool resumedSinceAsked_ = false;
    bool spokeSinceAsked_ = false;
};

} // namespace tessaro::platform
