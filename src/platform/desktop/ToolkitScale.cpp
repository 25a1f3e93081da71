/*
 * Builds a DeviceScale from each toolkit screen's geometry and device pixel ratio, in the order
 * QGuiApplication lists them.
 */
#include "platform/desktop/ToolkitScale.h"

#include <QGuiApplication>
#include <QScreen>

namespace tessaro::platform {

DeviceScale toolkitDeviceScale() {
    std::vector<ScreenScale> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back({screen->geometry(), screen->devicePixelRatio()});
    return DeviceScale(std::move(screens));
}

} // namespace tessaro::platform
