#pragma once

#include <functional>
#include <memory>
#include <QString>

namespace tessaro::testing {

// A Wayland compositor of the test's own, on a thread of its own: it offers a seat and
// ext_idle_notifier_v1 in the version the test names, notes which notification its client asks
// for, and says "idle" and "resumed" when the test tells it to. Its socket is named after the
// test's process in $XDG_RUNTIME_DIR.
class FakeIdleCompositor {
public:
    explicit FakeIdleCompositor(int notifierVersion);
    ~FakeIdleCompositor();

    // The name to put into WAYLAND_DISPLAY; empty when the socket could not be made.
    QString socketName() const;

    // Notifications asked for with get_idle_notification (inhibitors count) and with
    // get_input_idle_notification (they do not).
    int idleNotifications() const;
    int inputIdleNotifications() const;

    // Sends the event to every notification and waits until it is on its way.
    void sayIdle();
    void sayResumed();

    // What the compositor's thread works on; its request handlers reach it too.
    struct State;

private:
    void runOnItsThread(std::function<void()> work);

    std::unique_ptr<State> state_;
};

} // namespace tessaro::testing
