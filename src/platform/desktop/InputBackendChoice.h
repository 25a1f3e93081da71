#pragma once

namespace tessaro::platform {

// Where the program can learn whether the user is at work.
enum class InputBackend {
    // XInput2 raw events and the pointer, on the X display.
    x11,
    // ext-idle-notify-v1 on the program's own Wayland connection.
    extIdleNotify,
    // org_kde_kwin_idle, the older protocol of KWin and of sway before 1.8.
    kdeIdle,
    // org.gnome.Mutter.IdleMonitor on the session bus.
    mutterIdleMonitor,
    // Nothing that tells: the countdown runs as if the user were always working.
    alwaysActive,
};

// What the session offers, found out at start-up.
struct InputFacilities {
    // A Wayland compositor answered on $WAYLAND_DISPLAY.
    bool waylandConnected = false;
    // Globals that compositor announced.
    bool extIdleNotifier = false;
    bool kdeIdle = false;
    // GNOME's idle monitor answers on the session bus.
    bool mutterIdleMonitor = false;
    // ext-idle-notify-v1 comes in version 2, whose input idle notification no idle inhibitor
    // silences.
    bool extInputIdleNotification = false;
    // An X display is named beside the Wayland one: XWayland.
    bool xDisplay = false;
};

// In a Wayland session the X display (if any) is XWayland, which sees only the input given to X
// windows, so a compositor's idle protocol comes first and the X probe is never used there; on
// X11 alone the X probe is the whole story.
InputBackend chooseInputBackend(const InputFacilities& facilities);

// Whether the back-end's word is checked against the X input XWayland passes on: where an idle
// inhibitor can silence the back-end and XWayland is there to tell of at least the input given
// to X windows.
bool crossChecksWithXWayland(InputBackend backend, const InputFacilities& facilities);

const char* inputBackendName(InputBackend backend);

} // namespace tessaro::platform
