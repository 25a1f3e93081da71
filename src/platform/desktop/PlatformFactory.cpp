/*
 * Builds the desktop platform's services from what the environment and the buses show at the
 * moment each factory is called. Input goes through findInputFacilities, an optional Mutter
 * lookup, chooseInputBackend and crossChecksWithXWayland before the probe is built. The Mutter
 * probe made while deciding is the very one returned. Window management and asked-window focus
 * choose sway's IPC from SWAYSOCK and Qt's platform name. The break-hold probe gathers
 * Do-Not-Disturb, full-screen and media-capture signals, each under its source.
 */
#include "platform/desktop/PlatformFactory.h"

#include "platform/AlwaysActiveProbe.h"
#include "platform/CrossCheckedIdleProbe.h"
#include "platform/desktop/DesktopShell.h"
#include "platform/desktop/DoNotDisturbSignals.h"
#include "platform/desktop/FreedesktopNotifier.h"
#include "platform/desktop/FullScreenSignals.h"
#include "platform/desktop/HelperSoundPlayer.h"
#include "platform/desktop/HoldSignalChoice.h"
#include "platform/desktop/InputBackendChoice.h"
#include "platform/desktop/LogindPowerEvents.h"
#include "platform/desktop/MediaCaptureSignals.h"
#include "platform/desktop/MutterIdleProbe.h"
#include "platform/desktop/StatusNotifierMenuRequests.h"
#include "platform/desktop/SwayAskedWindowFocus.h"
#include "platform/desktop/SwaySocket.h"
#include "platform/desktop/SwayWindowManager.h"
#include "platform/desktop/WaylandIdleProbe.h"
#include "platform/desktop/X11InputProbe.h"
#include "platform/desktop/X11WindowManager.h"
#include "platform/desktop/XcbTileBlitter.h"
#include "platform/GatheredBreakHoldProbe.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDebug>
#include <QGuiApplication>
#include <QLoggingCategory>

namespace tessaro::platform {

namespace {

// Which back-end was chosen is for whoever looks into a problem: off unless asked for with
// QT_LOGGING_RULES="tessaro.input.debug=true".
Q_LOGGING_CATEGORY(inputLog, "tessaro.input", QtInfoMsg)

InputFacilities findInputFacilities() {
    // Every flag starts false, so without WAYLAND_DISPLAY nothing is surveyed and
    // chooseInputBackend returns x11.
    InputFacilities facilities;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        const WaylandIdleOffer offer = WaylandIdleProbe::survey();
        facilities.waylandConnected = offer.connected;
        facilities.extIdleNotifier = offer.extIdleNotifier;
        facilities.kdeIdle = offer.kdeIdle;
        // Any version of 2 or above counts. Version 1 leaves this false, so the ext-idle-notify
        // back-end is cross-checked whenever DISPLAY is also set.
        facilities.extInputIdleNotification = offer.extIdleNotifierVersion >= 2;
        // Set only inside the Wayland branch. On plain X11 it stays false, which changes nothing
        // because the x11 back-end is never cross-checked.
        facilities.xDisplay = !qEnvironmentVariableIsEmpty("DISPLAY");
    }
    return facilities;
}

// The compositor's word, checked against what XWayland shows of the input given to X windows.
std::unique_ptr<InputProbe>
crossCheckedWithXWayland(std::unique_ptr<CompositorIdleSource> compositor) {
    // This X probe skips the connection warnings of createX11InputProbe. Its state is only logged,
    // and it is kept even if not yet connected.
    auto x11 = std::make_unique<X11InputProbe>();
    x11->followActiveWindow();
    qCDebug(inputLog, "input checked against XWayland: %s",
            x11->isConnected() ? "connected" : "not connected yet");
    return std::make_unique<CrossCheckedIdleProbe>(std::move(compositor), std::move(x11));
}

template <typename Source>
std::unique_ptr<InputProbe> withCrossCheck(std::unique_ptr<Source> source, bool crossCheck) {
    // Both branches are compiled for each Source. Source must convert to InputProbe for the first
    // and to CompositorIdleSource for the second.
    if (!crossCheck)
        return source;
    return crossCheckedWithXWayland(std::move(source));
}

std::unique_ptr<InputProbe> createX11InputProbe() {
    // The probe is returned even when the display cannot be opened. The warnings only report how
    // much activity it can still see.
    auto probe = std::make_unique<X11InputProbe>();
    if (!probe->isConnected())
        qWarning("Cannot open the X display: activity cannot be detected");
    else if (!probe->hasRawEvents())
        qWarning("No XInput2 on this display: held keys are seen once a second only");
    return probe;
}

} // namespace

std::unique_ptr<InputProbe> createInputProbe() {
    InputFacilities facilities = findInputFacilities();
    // GNOME's idle monitor is asked for only where the compositor offers neither idle protocol:
    // finding out costs a call on the session bus.
    std::unique_ptr<MutterIdleProbe> mutterProbe;
    // With either protocol global announced, mutterIdleMonitor stays false and mutterProbe stays
    // null.
    if (facilities.waylandConnected && !facilities.extIdleNotifier && !facilities.kdeIdle) {
        mutterProbe = createMutterIdleProbe();
        // A null probe (no session bus, or the name not registered) leaves the flag false, so the
        // choice falls through to alwaysActive.
        facilities.mutterIdleMonitor = mutterProbe != nullptr;
    }
    const InputBackend backend = chooseInputBackend(facilities);
    qCDebug(inputLog, "input back-end: %s", inputBackendName(backend));
    const bool crossCheck = crossChecksWithXWayland(backend, facilities);
    switch (backend) {
    case InputBackend::extIdleNotify:
        return withCrossCheck(
            std::make_unique<WaylandIdleProbe>(WaylandIdleProbe::Protocol::extIdleNotify),
            crossCheck);
    case InputBackend::kdeIdle:
        return withCrossCheck(
            std::make_unique<WaylandIdleProbe>(WaylandIdleProbe::Protocol::kdeIdle), crossCheck);
    case InputBackend::mutterIdleMonitor:
        // mutterProbe is non-null here, because this back-end is chosen only when the flag was set
        // from a non-null probe.
        return withCrossCheck(std::move(mutterProbe), crossCheck);
    case InputBackend::alwaysActive:
        // A Wayland compositor shows an X client none of the input given to native windows, so
        // the X probe would see an idle user all day there.
        qWarning("This Wayland session offers no way to see keyboard and mouse activity: the "
                 "work time counts down as if the user were always working");
        return std::make_unique<AlwaysActiveProbe>();
    case InputBackend::x11:
        break;
    }
    // Reached by the x11 case breaking out of the switch.
    return createX11InputProbe();
}

std::unique_ptr<PowerEvents> createPowerEvents() {
    // Nothing listens yet: the system bus is joined only when the first handler is set.
    return std::make_unique<LogindPowerEvents>();
}

std::unique_ptr<Shell> createShell() {
    return std::make_unique<DesktopShell>();
}

std::unique_ptr<SoundPlayer> createSoundPlayer() {
    return std::make_unique<HelperSoundPlayer>();
}

std::unique_ptr<WindowManager> createWindowManager() {
    // Sway's own IPC, where the session names its socket, does what the X hints cannot: for the
    // program's X windows when sway's XWayland shows them, and for native Wayland windows.
    const QString swaySocket = qEnvironmentVariable("SWAYSOCK");
    // Needs both the socket and Qt running on a wayland platform plugin. With SWAYSOCK set but Qt
    // on xcb, the X route below is taken instead.
    if (!swaySocket.isEmpty() && QGuiApplication::platformName().startsWith(u"wayland")) {
        return std::make_unique<SwayWindowManager>(
            std::make_unique<SwaySocket>(swaySocket), nullptr,
            SwayWindowManager::Windows::nativeWayland, QCoreApplication::applicationPid());
    }
    // Built before the test because managedByWlroots is asked of it. It then becomes
    // SwayWindowManager's X part, or is returned on its own when there is no sway socket or the X
    // window manager is not a wlroots compositor.
    auto x11 = std::make_unique<X11WindowManager>();
    if (!swaySocket.isEmpty() && x11->managedByWlroots()) {
        return std::make_unique<SwayWindowManager>(
            std::make_unique<SwaySocket>(swaySocket), std::move(x11),
            SwayWindowManager::Windows::xwayland, QCoreApplication::applicationPid());
    }
    return x11;
}

std::unique_ptr<TrayMenuRequests> createTrayMenuRequests() {
    return std::make_unique<StatusNotifierMenuRequests>();
}

std::unique_ptr<DesktopNotifier> createDesktopNotifier(const QString& desktopEntry) {
    // Every notifier is built on the session bus connection, with the given desktop entry.
    return std::make_unique<FreedesktopNotifier>(QDBusConnection::sessionBus(), desktopEntry);
}

namespace {

std::unique_ptr<HoldSignal> createDoNotDisturbSignal() {
    // An unset XDG_CURRENT_DESKTOP reads as empty, yields none, and leaves no Do-Not-Disturb
    // signal.
    switch (chooseDoNotDisturbSwitch(qEnvironmentVariable("XDG_CURRENT_DESKTOP"))) {
    case DoNotDisturbSwitch::plasma:
        return std::make_unique<PlasmaNotificationInhibition>();
    case DoNotDisturbSwitch::gnome:
        return std::make_unique<GnomeShowBanners>();
    case DoNotDisturbSwitch::xfce:
        return std::make_unique<XfceDoNotDisturb>();
    case DoNotDisturbSwitch::none:
        break;
    }
    // The null is still stored under its source by createBreakHoldProbe.
    return nullptr;
}

std::unique_ptr<HoldSignal> createFullScreenSignal() {
    WindowSystemFacts facts;
    facts.waylandSession = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    facts.swaySocket = !qEnvironmentVariableIsEmpty("SWAYSOCK");
    facts.x11Display = !qEnvironmentVariableIsEmpty("DISPLAY");
    // For example, WAYLAND_DISPLAY set without SWAYSOCK gives none, even when DISPLAY is set too.
    switch (chooseFullScreenSource(facts)) {
    case FullScreenSource::x11:
        return std::make_unique<X11FullScreenWindow>();
    case FullScreenSource::sway:
        // SWAYSOCK is read again for its value, because the facts only record that it was
        // non-empty.
        return std::make_unique<SwayFullScreenWindow>(
            std::make_unique<SwaySocket>(qEnvironmentVariable("SWAYSOCK")));
    case FullScreenSource::none:
        break;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<BreakHoldProbe> createBreakHoldProbe() {
    // Each of the three sources gets an entry, and the first two may hold null.
    std::map<HoldSource, std::unique_ptr<HoldSignal>> signals;
    signals[HoldSource::doNotDisturb] = createDoNotDisturbSignal();
    signals[HoldSource::fullScreen] = createFullScreenSignal();
    // PipeWire's graph tells of cameras and screen casts too, so it comes first; PulseAudio's
    // streams where it is not there.
    std::vector<std::unique_ptr<HoldSignal>> captureWays;
    captureWays.push_back(std::make_unique<PipeWireCapture>());
    captureWays.push_back(std::make_unique<PulseAudioCapture>());
    // The vector's order is the order the two capture ways are handed over.
    signals[HoldSource::mediaCapture] =
        std::make_unique<FirstReadableHoldSignal>(std::move(captureWays));
    return std::make_unique<GatheredBreakHoldProbe>(std::move(signals));
}

std::unique_ptr<QObject> createAskedWindowFocus() {
    // Only sway's rule for native windows keeps the focus from every window of the process.
    const QString swaySocket = qEnvironmentVariable("SWAYSOCK");
    // Outside sway, or with Qt not on a wayland plugin, there is no asked-window focus object.
    if (swaySocket.isEmpty() || !QGuiApplication::platformName().startsWith(u"wayland"))
        return nullptr;
    return std::make_unique<SwayAskedWindowFocus>(std::make_unique<SwaySocket>(swaySocket),
                                                  QCoreApplication::applicationPid());
}

std::unique_ptr<TileBlitter> createTileBlitter(quintptr window) {
    // The window handle is passed on as a plain integer, and whatever open returns, null included,
    // is the result.
    return XcbTileBlitter::open(window);
}

} // namespace tessaro::platform
