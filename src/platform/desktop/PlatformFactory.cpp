#include "platform/desktop/PlatformFactory.h"

#include "platform/desktop/DesktopShell.h"
#include "platform/desktop/HelperSoundPlayer.h"
#include "platform/desktop/InputBackendChoice.h"
#include "platform/desktop/LogindPowerEvents.h"
#include "platform/desktop/WaylandIdleProbe.h"
#include "platform/desktop/X11InputProbe.h"
#include "platform/desktop/X11WindowManager.h"

#include <QDebug>
#include <QLoggingCategory>

namespace tessaro::platform {

namespace {

// Which back-end was chosen is for whoever looks into a problem: off unless asked for with
// QT_LOGGING_RULES="tessaro.input.debug=true".
Q_LOGGING_CATEGORY(inputLog, "tessaro.input", QtInfoMsg)

InputFacilities findInputFacilities() {
    InputFacilities facilities;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        const WaylandIdleOffer offer = WaylandIdleProbe::survey();
        facilities.waylandConnected = offer.connected;
        facilities.extIdleNotifier = offer.extIdleNotifier;
        facilities.kdeIdle = offer.kdeIdle;
    }
    // GNOME's idle monitor: whether it answers on the session bus goes here, asked only when
    // the compositor offers neither idle protocol.
    facilities.mutterIdleMonitor = false;
    return facilities;
}

std::unique_ptr<InputProbe> createX11InputProbe() {
    auto probe = std::make_unique<X11InputProbe>();
    if (!probe->isConnected())
        qWarning("Cannot open the X display: activity cannot be detected");
    else if (!probe->hasRawEvents())
        qWarning("No XInput2 on this display: held keys are seen once a second only");
    return probe;
}

} // namespace

std::unique_ptr<InputProbe> createInputProbe() {
    const InputBackend backend = chooseInputBackend(findInputFacilities());
    qCDebug(inputLog, "input back-end: %s", inputBackendName(backend));
    switch (backend) {
    case InputBackend::extIdleNotify:
        return std::make_unique<WaylandIdleProbe>(WaylandIdleProbe::Protocol::extIdleNotify);
    case InputBackend::kdeIdle:
        return std::make_unique<WaylandIdleProbe>(WaylandIdleProbe::Protocol::kdeIdle);
    case InputBackend::mutterIdleMonitor:
    case InputBackend::alwaysActive:
        // GNOME's idle monitor and the probe for a session that tells nothing belong here; until
        // then the X probe sees at least the input given to X windows.
        return createX11InputProbe();
    case InputBackend::x11:
        break;
    }
    return createX11InputProbe();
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

} // namespace tessaro::platform
