/*
 * Picks the input back-end from the facilities found at start-up, decides whether its word is
 * checked against XWayland, and names it for logs. The checks run in a fixed order, so a
 * compositor announcing both idle globals gets ext-idle-notify-v1.
 */
#include "platform/desktop/InputBackendChoice.h"

namespace tessaro::platform {

InputBackend chooseInputBackend(const InputFacilities& facilities) {
    if (!facilities.waylandConnected)
        return InputBackend::x11;
    if (facilities.extIdleNotifier)
        return InputBackend::extIdleNotify;
    if (facilities.kdeIdle)
        return InputBackend::kdeIdle;
    if (facilities.mutterIdleMonitor)
        return InputBackend::mutterIdleMonitor;
    return InputBackend::alwaysActive;
}

bool crossChecksWithXWayland(InputBackend backend, const InputFacilities& facilities) {
    if (!facilities.xDisplay)
        return false;
    switch (backend) {
    case InputBackend::extIdleNotify:
        // A version 2 notifier is not silenced by idle inhibitors, so only an older one is
        // checked. For example, xDisplay set with extInputIdleNotification false returns true.
        return !facilities.extInputIdleNotification;
    case InputBackend::kdeIdle:
    case InputBackend::mutterIdleMonitor:
        return true;
    case InputBackend::x11:
    case InputBackend::alwaysActive:
        return false;
    }
    // Reached only for a value outside the enumerators, since the switch covers all five.
    return false;
}

const char* inputBackendName(InputBackend backend) {
    switch (backend) {
    case InputBackend::x11:
        return "XInput2";
    case InputBackend::extIdleNotify:
        return "ext-idle-notify-v1";
    case InputBackend::kdeIdle:
        return "org_kde_kwin_idle";
    case InputBackend::mutterIdleMonitor:
        return "org.gnome.Mutter.IdleMonitor";
    case InputBackend::alwaysActive:
        return "none";
    }
    return "none";
}

} // namespace tessaro::platform
