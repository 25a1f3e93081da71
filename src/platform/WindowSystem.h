#pragma once

#include <QByteArray>

namespace tessaro::platform {

// What the process environment says about the window systems at hand.
struct WindowSystemEnvironment {
    // QT_QPA_PLATFORM as the user set it; empty when unset.
    QByteArray qtPlatform;
    QByteArray waylandDisplay;
    QByteArray x11Display;
};

// The Qt platform to run the windows on, or empty to leave Qt its own choice. Native Wayland
// clients cannot place their windows or keep them on top, so in a Wayland session that also
// has XWayland the windows go through X; the user's own choice always wins.
QByteArray chooseQtPlatform(const WindowSystemEnvironment& environment);

// Reads the environment and sets QT_QPA_PLATFORM accordingly; call before the application
// object is made.
void selectQtPlatform();

} // namespace tessaro::platform
