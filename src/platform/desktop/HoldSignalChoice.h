#pragma once

#include <QString>
#include <QStringView>

namespace tessaro::platform {

// Where a desktop keeps its Do-Not-Disturb switch.
enum class DoNotDisturbSwitch {
    // KDE Plasma's notification server: its Inhibited property on the session bus.
    plasma,
    // GNOME: org.gnome.desktop.notifications show-banners off, through gsettings.
    gnome,
    // Xfce's notification daemon: xfconf's xfce4-notifyd channel, /do-not-disturb.
    xfce,
    // None we know how to read.
    none,
};

// The desktop's own switch, from XDG_CURRENT_DESKTOP (most specific name first): the first
// name of a desktop we know decides, including the desktops that keep the switch in a place of
// their own, which we do not read ("Budgie:GNOME" is Budgie, not GNOME; "ubuntu:GNOME" is
// GNOME).
DoNotDisturbSwitch chooseDoNotDisturbSwitch(QStringView currentDesktop);

// Where the window that has the focus can be asked whether it is full screen.
enum class FullScreenSource {
    // _NET_ACTIVE_WINDOW and its _NET_WM_STATE on the X display.
    x11,
    // The focused node of sway's tree, over its IPC.
    sway,
    // Nowhere: a Wayland compositor shows no program the other programs' windows (XWayland's
    // active window would be right only for X windows).
    none,
};

struct WindowSystemFacts {
    // WAYLAND_DISPLAY is set: any X display is XWayland.
    bool waylandSession = false;
    // SWAYSOCK is set.
    bool swaySocket = false;
    // DISPLAY is set.
    bool x11Display = false;
};

FullScreenSource chooseFullScreenSource(const WindowSystemFacts& facts);

} // namespace tessaro::platform
