#pragma once

namespace tessaro::platform {

// Makes the faces the windows are designed in (Tahoma, MS Sans Serif) available when the
// system has free versions of them that fontconfig does not list; otherwise Qt falls back to
// the desktop's sans-serif. Needs a QGuiApplication.
void loadDesignFonts();

} // namespace tessaro::platform
