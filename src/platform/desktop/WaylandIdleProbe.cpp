#include "platform/desktop/WaylandIdleProbe.h"

#include <algorithm>
#include <cstring>
#include <ext-idle-notify-v1-client-protocol.h>
#include <idle-client-protocol.h>
#include <poll.h>
#include <QDebug>
#include <QSocketNotifier>
#include <utility>
#include <wayland-client.h>

namespace tessaro::platform {

namespace {

// As long as the tick's second: one second without input is idle, as a pointer that has not
// moved between two ticks is.
constexpr std::uint32_t kIdleTimeoutMs = 1000;
// How late the compositor's "idle" may come after the timeout and still be waited for.
constexpr qint64 kAnswerMarginMs = 500;

template <typename Receiver> Receiver* receiver(void* data) {
    return static_cast<Receiver*>(data);
}

void globalAdded(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                 std::uint32_t version) {
    receiver<WaylandIdleProbe>(data)->onGlobal(registry, name, interface, version);
}

void globalRemoved(void* data, wl_registry*, std::uint32_t name) {
    receiver<WaylandIdleProbe>(data)->onGlobalRemoved(name);
}

const wl_registry_listener kRegistryListener = {globalAdded, globalRemoved};

void extIdled(void* data, ext_idle_notification_v1*) {
    receiver<WaylandIdleProbe>(data)->onIdle();
}

void extResumed(void* data, ext_idle_notification_v1*) {
    receiver<WaylandIdleProbe>(data)->onResumed();
}

const ext_idle_notification_v1_listener kExtNotificationListener = {extIdled, extResumed};

void kdeIdled(void* data, org_kde_kwin_idle_timeout*) {
    receiver<WaylandIdleProbe>(data)->onIdle();
}

void kdeResumed(void* data, org_kde_kwin_idle_timeout*) {
    receiver<WaylandIdleProbe>(data)->onResumed();
}

const org_kde_kwin_idle_timeout_listener kKdeTimeoutListener = {kdeIdled, kdeResumed};

bool named(const char* interface, const wl_interface& known) {
    return std::strcmp(interface, known.name) == 0;
}

void surveyGlobal(void* data, wl_registry*, std::uint32_t, const char* interface,
                  std::uint32_t version) {
    auto* offer = receiver<WaylandIdleOffer>(data);
    if (named(interface, ext_idle_notifier_v1_interface)) {
        offer->extIdleNotifier = true;
        offer->extIdleNotifierVersion = version;
    } else if (named(interface, org_kde_kwin_idle_interface))
        offer->kdeIdle = true;
}

void surveyGlobalRemoved(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kSurveyListener = {surveyGlobal, surveyGlobalRemoved};

template <typename Proxy>
Proxy* bindGlobal(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
                  std::uint32_t version = 1) {
    // Version 1 has every request and event used here, but for the input idle notification.
    return static_cast<Proxy*>(wl_registry_bind(registry, name, &interface, version));
}

// The version of ext-idle-notify-v1 that brought the input idle notification.
constexpr std::uint32_t kInputIdleVersion =
    EXT_IDLE_NOTIFIER_V1_GET_INPUT_IDLE_NOTIFICATION_SINCE_VERSION;

} // namespace

WaylandIdleOffer WaylandIdleProbe::survey() {
    WaylandIdleOffer offer;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return offer;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kSurveyListener, &offer);
    offer.connected = wl_display_roundtrip(display) >= 0;
    if (!offer.connected)
        offer = WaylandIdleOffer{};
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offer;
}

WaylandIdleProbe::WaylandIdleProbe(Protocol protocol) : protocol_(protocol) {
    display_ = wl_display_connect(nullptr);
    if (!display_) {
        broken_ = true;
        qWarning("Cannot connect to the Wayland display: activity cannot be detected");
        return;
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    // The globals arrive with the first round trip; binding them needs no second one.
    wl_display_roundtrip(display_);
    listenIfReady();
    wl_display_flush(display_);
    notifier_ =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readEvents(); });
    checkConnection();
}

WaylandIdleProbe::~WaylandIdleProbe() {
    notifier_.reset();
    if (!display_)
        return;
    stopListening();
    if (extNotifier_)
        ext_idle_notifier_v1_destroy(extNotifier_);
    if (kdeIdle_)
        org_kde_kwin_idle_destroy(kdeIdle_);
    if (seat_)
        wl_seat_destroy(seat_);
    wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

bool WaylandIdleProbe::isListening() const {
    return !broken_ && (extNotification_ || kdeTimeout_);
}

void WaylandIdleProbe::onGlobal(wl_registry* registry, std::uint32_t name, const char* interface,
                                std::uint32_t version) {
    if (named(interface, wl_seat_interface)) {
        // One seat is the user's keyboard and pointer; a second one is rare enough to ignore.
        if (seat_)
            return;
        seat_ = bindGlobal<wl_seat>(registry, name, wl_seat_interface);
        seatName_ = name;
    } else if (protocol_ == Protocol::extIdleNotify &&
               named(interface, ext_idle_notifier_v1_interface) && !extNotifier_) {
        extNotifierVersion_ = std::min(version, kInputIdleVersion);
        extNotifier_ = bindGlobal<ext_idle_notifier_v1>(
            registry, name, ext_idle_notifier_v1_interface, extNotifierVersion_);
        notifierName_ = name;
    } else if (protocol_ == Protocol::kdeIdle && named(interface, org_kde_kwin_idle_interface) &&
               !kdeIdle_) {
        kdeIdle_ = bindGlobal<org_kde_kwin_idle>(registry, name, org_kde_kwin_idle_interface);
        notifierName_ = name;
    } else {
        return;
    }
    // A seat that comes after the start (a compositor that adds it once an input device
    // appears) is listened to from then on.
    listenIfReady();
}

void WaylandIdleProbe::onGlobalRemoved(std::uint32_t name) {
    if (seat_ && name == seatName_) {
        stopListening();
        wl_seat_destroy(seat_);
        seat_ = nullptr;
    } else if (name == notifierName_ && (extNotifier_ || kdeIdle_)) {
        stopListening();
        if (extNotifier_)
            ext_idle_notifier_v1_destroy(extNotifier_);
        if (kdeIdle_)
            org_kde_kwin_idle_destroy(kdeIdle_);
        extNotifier_ = nullptr;
        kdeIdle_ = nullptr;
    }
}

void WaylandIdleProbe::listenIfReady() {
    if (broken_ || !seat_ || extNotification_ || kdeTimeout_)
        return;
    if (extNotifier_) {
        inputIdleNotification_ = extNotifierVersion_ >= kInputIdleVersion;
        extNotification_ =
            inputIdleNotification_
                ? ext_idle_notifier_v1_get_input_idle_notification(extNotifier_, kIdleTimeoutMs,
                                                                   seat_)
                : ext_idle_notifier_v1_get_idle_notification(extNotifier_, kIdleTimeoutMs, seat_);
        ext_idle_notification_v1_add_listener(extNotification_, &kExtNotificationListener, this);
    } else if (kdeIdle_) {
        kdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat_, kIdleTimeoutMs);
        org_kde_kwin_idle_timeout_add_listener(kdeTimeout_, &kKdeTimeoutListener, this);
    } else {
        return;
    }
    // The compositor counts the second from now, and says so if nothing happens in it.
    idleNow_ = false;
    listeningSince_.start();
}

void WaylandIdleProbe::stopListening() {
    if (extNotification_)
        ext_idle_notification_v1_destroy(extNotification_);
    if (kdeTimeout_)
        org_kde_kwin_idle_timeout_release(kdeTimeout_);
    extNotification_ = nullptr;
    kdeTimeout_ = nullptr;
}

void WaylandIdleProbe::onIdle() {
    idleNow_ = true;
    spokeSinceAsked_ = true;
}

void WaylandIdleProbe::onResumed() {
    idleNow_ = false;
    resumedSinceAsked_ = true;
    spokeSinceAsked_ = true;
}

void WaylandIdleProbe::readEvents() {
    if (broken_)
        return;
    // The reading protocol of libwayland, without blocking: events already read are handled
    // first, and the socket is read only when it has something.
    while (wl_display_prepare_read(display_) != 0) {
        // A connection in error dispatches nothing, so the queue would never empty.
        if (wl_display_dispatch_pending(display_) < 0) {
            checkConnection();
            return;
        }
    }
    wl_display_flush(display_);
    pollfd socket{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&socket, 1, 0) > 0)
        wl_display_read_events(display_);
    else
        wl_display_cancel_read(display_);
    wl_display_dispatch_pending(display_);
    checkConnection();
}

void WaylandIdleProbe::checkConnection() {
    if (broken_ || wl_display_get_error(display_) == 0)
        return;
    broken_ = true;
    // A closed socket stays readable: stop hearing about it.
    if (notifier_)
        notifier_->setEnabled(false);
    qWarning("The Wayland display closed the connection: activity cannot be detected any more, "
             "the work period counts down as if you were working");
}

bool WaylandIdleProbe::takeActivity() {
    return takeAnswer().activity;
}

CompositorIdleAnswer WaylandIdleProbe::takeAnswer() {
    readEvents();
    CompositorIdleAnswer answer;
    answer.listening = isListening();
    answer.spoke = std::exchange(spokeSinceAsked_, false);
    if (!answer.listening)
        answer.activity = true;
    else if (std::exchange(resumedSinceAsked_, false))
        answer.activity = true;
    else if (idleNow_)
        answer.activity = false;
    else
        answer.activity = listeningSince_.hasExpired(kIdleTimeoutMs + kAnswerMarginMs);
    return answer;
}

} // namespace tessaro::platform
