#pragma once

#include "platform/BreakHoldProbe.h"
#include "platform/DesktopNotifier.h"
#include "platform/InputProbe.h"
#include "platform/PowerEvents.h"
#include "platform/Shell.h"
#include "platform/SoundPlayer.h"
#include "platform/TileBlitter.h"
#include "platform/TrayMenuRequests.h"
#include "platform/WindowManager.h"

#include <memory>
#include <QObject>
#include <QString>

namespace tessaro::platform {

// The one place that picks the desktop implementations.
std::unique_ptr<InputProbe> createInputProbe();
std::unique_ptr<PowerEvents> createPowerEvents();
std::unique_ptr<Shell> createShell();
std::unique_ptr<SoundPlayer> createSoundPlayer();
std::unique_ptr<WindowManager> createWindowManager();
std::unique_ptr<TrayMenuRequests> createTrayMenuRequests();
// Notifications through the session's notification server; `desktopEntry` is the program's
// application id, the name of its desktop entry.
std::unique_ptr<DesktopNotifier> createDesktopNotifier(const QString& desktopEntry);
// What holds a break now on this desktop: its Do-Not-Disturb switch, a full-screen window with
// the focus, the microphone, camera or screen in use. Made without asking anything: every
// connection and process waits for the first reading.
std::unique_ptr<BreakHoldProbe> createBreakHoldProbe();
// What the application installs as its event filter so that the windows the user asks for take
// the focus where the window manager would not give it them; null where it does.
std::unique_ptr<QObject> createAskedWindowFocus();
// Draws onto the native window straight through the display server; null where that is not
// possible (not X11, an unusual visual), and the window is painted the toolkit's way.
std::unique_ptr<TileBlitter> createTileBlitter(quintptr window);

} // namespace tessaro::platform
