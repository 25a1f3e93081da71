#pragma once

#include "platform/InputProbe.h"
#include "platform/PowerEvents.h"
#include "platform/Shell.h"
#include "platform/SoundPlayer.h"
#include "platform/WindowManager.h"

#include <memory>

namespace tessaro::platform {

// The one place that picks the desktop implementations.
std::unique_ptr<InputProbe> createInputProbe();
std::unique_ptr<PowerEvents> createPowerEvents();
std::unique_ptr<Shell> createShell();
std::unique_ptr<SoundPlayer> createSoundPlayer();
std::unique_ptr<WindowManager> createWindowManager();

} // namespace tessaro::platform
