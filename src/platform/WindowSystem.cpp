#include "platform/WindowSystem.h"

#include <QtGlobal>

namespace tessaro::platform {

QByteArray chooseQtPlatform(const WindowSystemEnvironment& environment) {
    if (!environment.qtPlatform.isEmpty())
        return {};
    if (!environment.waylandDisplay.isEmpty() && !environment.x11Display.isEmpty())
        return QByteArrayLiteral("xcb");
    return {};
}

void selectQtPlatform() {
    const QByteArray platform = chooseQtPlatform(
        {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY")});
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace tessaro::platform
