#include "platform/desktop/PlatformFactory.h"

#include "platform/AlwaysActiveProbe.h"
#include "platform/desktop/DesktopShell.h"
#include "platform/desktop/HelperSoundPlayer.h"
#include "platform/desktop/LogindPowerEvents.h"
#include "platform/desktop/MutterIdleProbe.h"
#include "platform/desktop/X11InputProbe.h"
#include "platform/desktop/X11WindowManager.h"
#include "platform/desktop/XcbTileBlitter.h"

#include <QDebug>

namespace tessaro::platform {

std::unique_ptr<InputProbe> createInputProbe() {
    // ---- Wayland session: GNOME's idle monitor, else a countdown that always runs ----------
    // A Wayland compositor shows an X client none of the input given to native windows, so
    // the X probe would see an idle user all day there.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        if (auto mutter = createMutterIdleProbe())
            return mutter;
        qWarning("This Wayland session offers no way to see keyboard and mouse activity: the "
                 "work time counts down as if the user were always working");
        return std::make_unique<AlwaysActiveProbe>();
    }
    // ---- end of the Wayland session's choice ------------------------------------------------
    auto probe = std::make_unique<X11InputProbe>();
    if (!probe->isConnected())
        qWarning("Cannot open the X display: activity cannot be detected");
    else if (!probe->hasRawEvents())
        qWarning("No XInput2 on this display: held keys are seen once a second only");
    return probe;
}

std::unique_ptr<PowerEvents> createPowerEvents() {
    return std::make_unique<LogindPowerEvents>();
}

std::unique_ptr<Shell> createShell() {
    return std::make_unique<DesktopShell>();
}

std::unique_ptr<SoundPlayer> createSoundPlayer() {
    return std::make_unique<HelperSoundPlayer>();
}

std::unique_ptr<WindowManager> createWindowManager() {
    return std::make_unique<X11WindowManager>();
}

std::unique_ptr<TileBlitter> createTileBlitter(quintptr window) {
    return XcbTileBlitter::open(window);
}

} // namespace tessaro::platform
