/*
 * Runs a minimal Wayland server on a thread of its own that offers a seat and
 * ext_idle_notifier_v1, counts which kind of idle notification clients ask for and sends idled or
 * resumed to every live notification on request. The constructor makes the display, socket and
 * globals, then starts a loop that dispatches client requests, runs at most one queued job and
 * flushes clients. State is shared by both threads: the notification list is used only on the
 * compositor's thread, the counters are atomics read from the test's thread, and the job queue is
 * guarded by the mutex. sayIdle and sayResumed go through runOnItsThread, which blocks the caller
 * until its job has run on the compositor's thread.
 */
#include "FakeIdleCompositor.h"

#include <atomic>
#include <condition_variable>
#include <ext-idle-notify-v1-server-protocol.h>
#include <mutex>
#include <QCoreApplication>
#include <QDir>
#include <queue>
#include <thread>
#include <vector>
#include <wayland-server.h>

namespace tessaro::testing {

// Its address is the user data of both globals and of every notifier and notification resource,
// which is how the request handlers reach it.
struct FakeIdleCompositor::State {
    wl_display* display = nullptr;
    QString socketName;
    // Touched on the compositor's thread only.
    std::vector<wl_resource*> notifications;
    // Atomic because the handlers increment it on the compositor's thread while the test reads it
    // from its own.
    std::atomic<int> idleNotifications{0};
    std::atomic<int> inputIdleNotifications{0};
    std::mutex mutex;
    std::condition_variable done;
    // Filled by runOnItsThread; the loop takes at most one job per pass.
    std::queue<std::function<void()>> work;
    std::atomic<bool> running{true};
    std::thread thread;
};

namespace {

using State = FakeIdleCompositor::State;

// Shared by every compositor in the process, so a test that makes several gets a distinct socket
// name for each.
std::atomic<int> compositorsMade{0};

State* stateOf(wl_resource* resource) {
    return static_cast<State*>(wl_resource_get_user_data(resource));
}

void destroyResource(wl_client*, wl_resource* resource) {
    wl_resource_destroy(resource);
}

// The three device requests do nothing, so no pointer, keyboard or touch object is ever made; the
// seat only exists so clients can name it when asking for a notification.
const struct wl_seat_interface kSeat = {
    [](wl_client*, wl_resource*, std::uint32_t) {},
    [](wl_client*, wl_resource*, std::uint32_t) {},
    [](wl_client*, wl_resource*, std::uint32_t) {},
    destroyResource,
};

void bindSeat(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource* seat =
        wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(seat, &kSeat, nullptr, nullptr);
}

const struct ext_idle_notification_v1_interface kNotification = {destroyResource};

// Runs when the resource is destroyed, so sayIdle and sayResumed never send to a destroyed
// notification.
void forgetNotification(wl_resource* notification) {
    std::erase(stateOf(notification)->notifications, notification);
}

// The notification takes the notifier's version and the shared state as user data.
void makeNotification(wl_client* client, wl_resource* notifier, std::uint32_t id) {
    State* state = stateOf(notifier);
    wl_resource* notification = wl_resource_create(client, &ext_idle_notification_v1_interface,
                                                   wl_resource_get_version(notifier), id);
    wl_resource_set_implementation(notification, &kNotification, state, forgetNotification);
    state->notifications.push_back(notification);
}

// The timeout and seat arguments are ignored: this compositor never goes idle by itself, only when
// sayIdle is called.
const struct ext_idle_notifier_v1_interface kNotifier = {
    destroyResource,
    [](wl_client* client, wl_resource* notifier, std::uint32_t id, std::uint32_t, wl_resource*) {
        makeNotification(client, notifier, id);
        ++stateOf(notifier)->idleNotifications;
    },
    [](wl_client* client, wl_resource* notifier, std::uint32_t id, std::uint32_t, wl_resource*) {
        makeNotification(client, notifier, id);
        ++stateOf(notifier)->inputIdleNotifications;
    },
};

// `data` is the State pointer given to wl_global_create.
void bindNotifier(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
    wl_resource* notifier =
        wl_resource_create(client, &ext_idle_notifier_v1_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(notifier, &kNotifier, data, nullptr);
}

} // namespace

FakeIdleCompositor::FakeIdleCompositor(int notifierVersion) : state_(std::make_unique<State>()) {
    state_->display = wl_display_create();
    // The socket is created in $XDG_RUNTIME_DIR, so the folder has to exist first.
    QDir().mkpath(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    const QString name = QStringLiteral("tessaro-fake-idle-%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(++compositorsMade);
    // On failure socketName stays empty, which is what tests check for.
    if (wl_display_add_socket(state_->display, name.toLocal8Bit().constData()) == 0)
        state_->socketName = name;
    wl_global_create(state_->display, &wl_seat_interface, 1, state_.get(), bindSeat);
    wl_global_create(state_->display, &ext_idle_notifier_v1_interface, notifierVersion,
                     state_.get(), bindNotifier);
    // The thread keeps a raw State pointer; the destructor joins the thread before State is freed.
    state_->thread = std::thread([state = state_.get()] {
        wl_event_loop* loop = wl_display_get_event_loop(state->display);
        while (state->running) {
            // The 10 ms dispatch timeout bounds both how long a queued job waits and how soon a
            // cleared `running` is noticed.
            wl_event_loop_dispatch(loop, 10);
            std::function<void()> job;
            {
                const std::lock_guard lock(state->mutex);
                if (!state->work.empty()) {
                    // The job is taken under the lock but run outside it, because the job itself
                    // locks the same non-recursive mutex to report that it is done.
                    job = std::move(state->work.front());
                    state->work.pop();
                }
            }
            if (job)
                job();
            // Sends out whatever the job or the handlers queued now, rather than on the next pass.
            wl_display_flush_clients(state->display);
        }
    });
}

FakeIdleCompositor::~FakeIdleCompositor() {
    // The thread is stopped and joined before the display is destroyed, so it never dispatches on
    // a destroyed display.
    state_->running = false;
    state_->thread.join();
    wl_display_destroy_clients(state_->display);
    wl_display_destroy(state_->display);
}

QString FakeIdleCompositor::socketName() const {
    return state_->socketName;
}

int FakeIdleCompositor::idleNotifications() const {
    return state_->idleNotifications;
}

int FakeIdleCompositor::inputIdleNotifications() const {
    return state_->inputIdleNotifications;
}

// The caller holds the lock from pushing the job until wait releases it, and `finished` is set
// under the same lock, so the wakeup cannot be missed; the job's by-reference captures stay valid
// because the caller waits until it has run.
void FakeIdleCompositor::runOnItsThread(std::function<void()> work) {
    std::unique_lock lock(state_->mutex);
    bool finished = false;
    state_->work.push([&] {
        work();
        const std::lock_guard guard(state_->mutex);
        finished = true;
        state_->done.notify_all();
    });
    state_->done.wait(lock, [&] { return finished; });
}

void FakeIdleCompositor::sayIdle() {
    runOnItsThread([this] {
        // Sent to every notification alike, whether it was asked for with or without inhibitors
        // counting.
        for (wl_resource* notification : state_->notifications)
            ext_idle_notification_v1_send_idled(notification);
    });
}

void FakeIdleCompositor::sayResumed() {
    runOnItsThread([this] {
        for (wl_resource* notification : state_->notifications)
            ext_idle_notification_v1_send_resumed(notification);
    });
}

} // namespace tessaro::testing
