#pragma once

#include "platform/DeviceScale.h"

namespace tessaro::platform {

// The toolkit's screens as they are now, for turning the window system's device pixels into the
// toolkit's coordinates; monitors come and go, so it is asked afresh each time.
DeviceScale toolkitDeviceScale();

} // namespace tessaro::platform
